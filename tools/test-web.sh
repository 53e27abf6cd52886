#!/usr/bin/env bash
# The web version's test stage, run by ./test after the desktop build: builds the core, its unit
# tests and the site with emscripten, runs the unit tests under node, checks the manifest's fields
# that a managed Chromebook's install relies on, then the site's tests and its
# accessibility tests in each browser engine (Debian's chromium, firefox-esr and WebKitGTK) against
# a loopback host, and Lighthouse in chromium. Every engine runs even when one fails; the stage fails
# if any did.
#   tools/test-web.sh NATIVE_BUILD   (the desktop build, for its picture generator and tools)
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath "${1:-build}")
source tools/setup.sh
source tools/web.sh

echo "== Web build"
voranka_web_test_build
echo "== Unit tests under node"
# A stuck test must not hold the whole run: the unit tests take seconds.
timeout 300 node --no-experimental-fetch build-web/tests/voranka_tests.js --gtest_brief=1
voranka_web_site build-web build-web/site "$native"

# The drivers and Lighthouse from the npm registry, as the lockfile pins them; no package's own
# install script runs (none is needed, and some would fetch a browser driver from the network).
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
# Runs one file of tests in one engine: web_tests ENGINE SECONDS FILE. Node runs a file's tests one
# after another. WebKitGTK's web process now and then stops on an assertion of its own (a trap in
# libwebkit2gtk, which the kernel logs), whatever the page does, and WebDriver then answers
# "invalid session id" to everything: the file then runs once more, and fails if it fails again.
web_tests() {
  local engine=$1 seconds=$2 file=$3 log status
  run() { VORANKA_ENGINE=$engine VORANKA_SITE=build-web/site VORANKA_NATIVE="$native" timeout "$seconds" node --test "$file"; }
  log=$(mktemp)
  run 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ] && [ "$engine" = webkit ] && grep -q 'invalid session id' "$log"; then
    echo "== WebKit's web process died under the tests; $(basename "$file") runs in webkit once more"
    run && status=0 || status=$?
  fi
  rm -f "$log"
  return "$status"
}
failed=()
echo "== The manifest, as a school's admin console installs the site on managed Chromebooks"
VORANKA_SITE=build-web/site timeout 60 node --test tests/web/manifest.test.mjs || failed+=(manifest)
for engine in chromium firefox webkit; do
  echo "== Site tests in $engine"
  web_tests "$engine" 900 tests/web/site.test.mjs || failed+=("$engine")
  echo "== Accessibility in $engine (axe-core on every page, Prístupný režim)"
  web_tests "$engine" 300 tests/web/access.test.mjs || failed+=("$engine-accessibility")
done
echo "== Lighthouse in chromium"
VORANKA_SITE=build-web/site timeout 600 node --test tests/web/lighthouse.test.mjs || failed+=(lighthouse)
# A measurement, not a timed test: it prints where the page's start spends its time, and fails only
# when the first frame of even the fastest of five first visits comes after 1.5 s (a gross
# regression; the goal is 0.5 s).
echo "== Start of the page in chromium, from navigation to the first frame"
timeout 300 node tests/web/startup.mjs build-web/site --runs=5 --limit=1500 || failed+=(start)
if [ ${#failed[@]} -gt 0 ]; then
  echo "Web tests failed: ${failed[*]}" >&2
  exit 1
fi
