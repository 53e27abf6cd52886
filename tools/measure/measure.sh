#!/bin/bash
# What the game costs the machine, read against the floor program (floor.cpp: a whole 1022 x 760
# frame uploaded and presented every 27 ms), all in one run on one private Xvfb with openbox:
#   tools/measure/measure.sh [BUILD]      (BUILD defaults to build/, which must hold voranka)
# Prints the CPU (user + system, of the program's own process and of the X server) over the same
# stretch of seconds for the floor and for each game screen, their ratios, the peak memory
# (VmHWM) of each, and the time from process start to the first frame shown. The real pictures
# are read from obr/ in the project folder.
set -u
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=$(realpath "${1:-build}")
VORANKA=$BUILD/voranka
SECONDS_MEASURED=${MEASURE_SECONDS:-10}
[ -x "$VORANKA" ] || { echo "no $VORANKA: build first" >&2; exit 1; }
[ -f obr/.complete ] || { echo "no pictures in obr/: run ./run or build/voranka_picgen obr" >&2; exit 1; }

source tests/window/lib.sh
note() { echo "$*" >&2; }

# The floor and the first-frame meter, built here from their few lines.
g++ -O2 -o "$WORK/floor" tools/measure/floor.cpp $(sdl2-config --cflags --libs) || fail "floor"
g++ -O2 -o "$WORK/first_frame" tools/measure/first_frame.cpp -lX11 || fail "first_frame"

start_x 1600x1000
X_PID=$XVFB_PID

ticks_of() { cpu_ticks "$1"; }
hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# measure PID: CPU centiseconds of PID and of the X server over SECONDS_MEASURED seconds.
measure() {
  local p0 x0 p1 x1
  p0=$(ticks_of "$1")
  x0=$(ticks_of "$X_PID")
  sleep "$SECONDS_MEASURED"
  p1=$(ticks_of "$1")
  x1=$(ticks_of "$X_PID")
  echo "$((p1 - p0)) $((x1 - x0))"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

# The floor.
"$WORK/floor" &
FLOOR_PID=$!
sleep 2
read -r FLOOR_CPU FLOOR_X <<<"$(measure "$FLOOR_PID")"
FLOOR_HWM=$(hwm_kb "$FLOOR_PID")
kill "$FLOOR_PID"
wait "$FLOOR_PID" 2>/dev/null

# Start-up to the first frame, best and worst of three; the last run goes on to be measured.
STARTS=()
for run in 1 2 3; do
  out=$(cd "$ROOT" && "$WORK/first_frame" "$VORANKA" 2>/dev/null)
  STARTS+=("$(head -n1 <<<"$out")")
  GAME_PID=$(tail -n1 <<<"$out")
  if [ "$run" -lt 3 ]; then
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    sleep 0.5
  fi
done
poll 10 find_window || fail "no game window"
geometry
xdotool windowactivate "$WIN" 2>/dev/null
poll 5 focused || fail "the game has no focus"

# The menu with the pointer still, on the memory button.
point 500 300
sleep 2
snap
MENU_LOOK=$(pixels 20 20 511 700)
read -r MENU_CPU MENU_X <<<"$(measure "$GAME_PID")"

# The sorting game with items falling: the first comes about 3.5 s after the start.
point 500 550
click
sleep 1
point 500 720
click
point 1000 100
sleep 5
snap
cp "$WORK/s.png" "$WORK/sort0.png"
[ "$(pixels 20 20 511 700)" != "$MENU_LOOK" ] || fail "the sorting game did not start"
read -r SORT_CPU SORT_X <<<"$(measure "$GAME_PID")"
snap
MOVED=$(compare -metric AE "$WORK/sort0.png" "$WORK/s.png" null: 2>&1)
[ "$MOVED" != 0 ] || fail "nothing moved on the sorting screen while it was measured"
GAME_HWM=$(hwm_kb "$GAME_PID")

cat <<REPORT
Measured on one Xvfb 1600x1000x24 with openbox, $SECONDS_MEASURED s each, CPU in centiseconds
(user + system) of the program and of the X server; ratios to the floor measured in this run.

                               program  X server   program / floor
floor (whole frame every 27 ms)  $(printf '%5d %9d' "$FLOOR_CPU" "$FLOOR_X")   1.00
menu, pointer still              $(printf '%5d %9d' "$MENU_CPU" "$MENU_X")   $(ratio "$MENU_CPU" "$FLOOR_CPU")
sorting game, items falling      $(printf '%5d %9d' "$SORT_CPU" "$SORT_X")   $(ratio "$SORT_CPU" "$FLOOR_CPU")   ($MOVED pixels changed over the stretch)

peak memory (VmHWM): floor $((FLOOR_HWM / 1024)) MB, game $((GAME_HWM / 1024)) MB: floor + $(((GAME_HWM - FLOOR_HWM) / 1024)) MB
process start to first frame shown, real pictures, three starts: ${STARTS[*]} ms
REPORT
