#!/usr/bin/env bash
# The web version's test stage, run by ./test after the desktop build: builds the core, its unit
# tests and the site with emscripten, runs the unit tests under node, then the site's tests in
# headless chromium against a loopback host.
#   tools/test-web.sh NATIVE_BUILD   (the desktop build, for its picture generator and tools)
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath "${1:-build}")
source tools/setup.sh
source tools/web.sh

echo "== Web build"
voranka_web_build build-web -DVORANKA_WERROR=ON -DVORANKA_TESTS=ON
echo "== Unit tests under node"
# A stuck test must not hold the whole run: the unit tests take seconds.
timeout 300 node --no-experimental-fetch build-web/tests/voranka_tests.js --gtest_brief=1
voranka_web_site build-web build-web/site "$native"

echo "== Site tests in headless chromium"
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
# One file: node runs its tests one after another.
VORANKA_SITE=build-web/site VORANKA_NATIVE="$native" \
  timeout 900 node --test tests/web/site.test.mjs
