#!/usr/bin/env bash
# Measures the web version: first where the time goes from navigation to the first frame, step by
# step, in the page and in the worker, on first and second visits in all three engines
# (tests/web/startup.mjs); then beside the desktop game, both playing the sorting game at the same
# time, the desktop game on a private Xvfb display, the site in headless chromium. Needs ./test's
# builds (build/ and build-web/site).
set -u
cd "$(dirname "$0")/.."
(cd tests/web && node startup.mjs "$PWD/../../build-web/site" --engines=chromium,firefox,webkit)
VORANKA=$(realpath build/voranka)
source tests/window/lib.sh
start_x 1600x1000
start_game "$PWD"
geometry
press_at() {
  xdotool mousemove $((CX + $1)) $((CY + $2)) mousedown 1
  sleep 0.06
  xdotool mouseup 1
  sleep 0.3
}
press_at 500 550  # the sorting button
press_at 500 720  # the start button
xdotool mousemove $((CX + 1000)) $((CY + 10))
(cd tests/web && node measure.mjs "$PWD/../../build-web/site" "$GAME_PID")
