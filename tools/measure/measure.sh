#!/bin/bash
# What the game costs the machine, read against the floor program (floor.cpp: a whole 1022 x 760
# frame uploaded and presented every 27 ms), all in one run on one private Xvfb with openbox:
#   tools/measure/measure.sh [BUILD [WINDOWS_BUILD]]
# BUILD defaults to build/, which must hold voranka. Prints the CPU (user + system, of the
# program's own process and of the X server) over the same stretch of seconds for the floor and
# for each game screen, their ratios, the peak memory (VmHWM) of each, and the time from process
# start to the first frame shown. The real pictures are read from obr/ in the project folder.
#
# With WINDOWS_BUILD (a Windows build, build-win/, whose zip tools/windows.sh has put together),
# the same for voranka.exe under Wine in the same run, started from the zip unpacked: Wine's own
# processes (its server, its desktop) are counted beside the program, and its peak memory beside
# the game's. Then the sizes of the two programs and of what is shipped, the Debian package
# (where dist/ holds one) and the zip.
set -u
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=$(realpath "${1:-build}")
VORANKA=$BUILD/voranka
WINDOWS_BUILD=${2:+$(realpath "$2")}
SECONDS_MEASURED=${MEASURE_SECONDS:-10}
[ -x "$VORANKA" ] || { echo "no $VORANKA: build first" >&2; exit 1; }
[ -f obr/.complete ] || { echo "no pictures in obr/: run ./run or build/voranka_picgen obr" >&2; exit 1; }

source tools/setup.sh
source tests/window/lib.sh
note() { echo "$*" >&2; }

# The floor and the first-frame meter, built here from their few lines.
g++ -O2 -o "$WORK/floor" tools/measure/floor.cpp $(sdl2-config --cflags --libs) || fail "floor"
g++ -O2 -o "$WORK/first_frame" tools/measure/first_frame.cpp -lX11 || fail "first_frame"

if [ -n "$WINDOWS_BUILD" ]; then
  source tools/windows.sh
  ZIP=$ROOT/dist/voranka-$(voranka_version)-windows-x64.zip
  [ -f "$ZIP" ] || fail "no $ZIP: tools/test-windows.sh or ./run windows makes it"
  voranka_wine_prefix "$WINDOWS_BUILD/wine"
  "$VORANKA_WINESERVER" -k 2>/dev/null
  "$VORANKA_WINESERVER" -w
  UNPACKED=$WORK/windows
  unzip -q "$ZIP" -d "$UNPACKED"
fi

start_x 1600x1000
X_PID=$XVFB_PID

hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# wine_pids server|others: Wine's own processes in this prefix, the program aside: its server, or
# the others (its desktop, its services, its device host).
wine_pids() {
  local pid
  for pid in $(pgrep -f 'wineserver|\.exe' 2>/dev/null); do
    [ "$pid" = "$GAME_PID" ] && continue
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    if grep -q wineserver "/proc/$pid/cmdline" 2>/dev/null; then
      [ "$1" = server ] && echo "$pid"
    else
      [ "$1" = others ] && echo "$pid"
    fi
  done
}

ticks_of() {
  local pid total=0
  for pid in "$@"; do total=$((total + $(cpu_ticks "$pid" 2>/dev/null || echo 0))); done
  echo "$total"
}

# measure PID [SERVER_PIDS [OTHER_PIDS]]: CPU centiseconds of PID, of Wine's server, of Wine's
# other processes and of the X server over SECONDS_MEASURED seconds.
measure() {
  local pid=$1 server=${2:-} others=${3:-} p0 s0 o0 x0
  # shellcheck disable=SC2086
  p0=$(ticks_of "$pid") s0=$(ticks_of $server) o0=$(ticks_of $others) x0=$(ticks_of "$X_PID")
  sleep "$SECONDS_MEASURED"
  # shellcheck disable=SC2086
  echo "$(($(ticks_of "$pid") - p0)) $(($(ticks_of $server) - s0)) $(($(ticks_of $others) - o0))" \
    "$(($(ticks_of "$X_PID") - x0))"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

# The floor.
"$WORK/floor" &
FLOOR_PID=$!
sleep 2
read -r FLOOR_CPU _ _ FLOOR_X <<<"$(measure "$FLOOR_PID")"
FLOOR_HWM=$(hwm_kb "$FLOOR_PID")
kill "$FLOOR_PID"
wait "$FLOOR_PID" 2>/dev/null

# measure_game NAME DIR COMMAND...: the game started in DIR by COMMAND, three times, the time to
# its first frame each time; the last start goes on to the menu with the pointer still and the
# sorting game with items falling. Sets NAME_STARTS, NAME_MENU, NAME_SORT ("program server others
# X"), NAME_HWM and NAME_HELPERS_HWM.
measure_game() {
  local name=$1 dir=$2 run out starts=() server= others=
  shift 2
  for run in 1 2 3; do
    out=$(cd "$dir" && "$WORK/first_frame" "$@" 2>/dev/null)
    starts+=("$(head -n1 <<<"$out")")
    GAME_PID=$(tail -n1 <<<"$out")
    if [ "$run" -lt 3 ]; then
      kill "$GAME_PID"
      wait "$GAME_PID" 2>/dev/null
      sleep 0.5
    fi
  done
  printf -v "${name}_STARTS" '%s' "${starts[*]}"
  poll 10 find_window || fail "no game window"
  poll 5 settled || fail "the window did not settle"
  if [ -n "${VORANKA_WINE:-}" ]; then
    client_inside_frame
    geometry
  fi
  xdotool windowactivate "$WIN" 2>/dev/null
  poll 5 focused || fail "the game has no focus"
  if [ -n "${VORANKA_WINE:-}" ]; then
    server=$(wine_pids server)
    others=$(wine_pids others)
  fi

  # The menu with the pointer still, on the memory button.
  point 500 300
  sleep 2
  snap
  local menu_look
  menu_look=$(pixels 20 20 511 700)
  printf -v "${name}_MENU" '%s' "$(measure "$GAME_PID" "$server" "$others")"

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
  [ "$(pixels 20 20 511 700)" != "$menu_look" ] || fail "$name: the sorting game did not start"
  printf -v "${name}_SORT" '%s' "$(measure "$GAME_PID" "$server" "$others")"
  snap
  [ "$(compare -metric AE "$WORK/sort0.png" "$WORK/s.png" null: 2>&1)" != 0 ] ||
    fail "$name: nothing moved on the sorting screen while it was measured"
  printf -v "${name}_HWM" '%s' "$(hwm_kb "$GAME_PID")"
  local pid total=0
  for pid in $server $others; do total=$((total + $(hwm_kb "$pid" 2>/dev/null || echo 0))); done
  printf -v "${name}_HELPERS_HWM" '%s' "$total"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=
}

measure_game LINUX "$ROOT" "$VORANKA"

cat <<REPORT
Measured on one Xvfb 1600x1000x24 with openbox, $SECONDS_MEASURED s each, CPU in centiseconds
(user + system) of the program and of the X server; ratios to the floor measured in this run.

                               program  X server   program / floor
floor (whole frame every 27 ms)  $(printf '%5d %9d' "$FLOOR_CPU" "$FLOOR_X")   1.00
REPORT
read -r cpu _ _ x <<<"$LINUX_MENU"
echo "menu, pointer still              $(printf '%5d %9d' "$cpu" "$x")   $(ratio "$cpu" "$FLOOR_CPU")"
read -r cpu _ _ x <<<"$LINUX_SORT"
echo "sorting game, items falling      $(printf '%5d %9d' "$cpu" "$x")   $(ratio "$cpu" "$FLOOR_CPU")"
cat <<REPORT

peak memory (VmHWM): floor $((FLOOR_HWM / 1024)) MB, game $((LINUX_HWM / 1024)) MB: floor + $(((LINUX_HWM - FLOOR_HWM) / 1024)) MB
process start to first frame shown, real pictures, three starts: $LINUX_STARTS ms
REPORT

[ -n "$WINDOWS_BUILD" ] || exit 0

VORANKA_PROBE=$WINDOWS_BUILD/tests/window_probe.exe
[ -f "$VORANKA_PROBE" ] || fail "no $VORANKA_PROBE: build the Windows build with its tests"
# From here the game is the Windows program under Wine (tests/window/lib.sh).
VORANKA_WINE=$VORANKA_WINE64
measure_game WINDOWS "$UNPACKED" "$VORANKA_WINE" "$UNPACKED/voranka.exe"
"$VORANKA_WINESERVER" -k 2>/dev/null

# row LABEL LINUX WINDOWS: the two; the Windows one with Wine's server added, the ratio of that,
# and Wine's other processes apart: they spend as much beside a program that does nothing.
row() {
  local linux program server others
  read -r linux _ _ _ <<<"$2"
  read -r program server others _ <<<"$3"
  printf '%-30s %6d   %6d + %3d = %4d   %5s   %5d\n' "$1" "$linux" "$program" "$server" \
    "$((program + server))" "$(ratio "$((program + server))" "$linux")" "$others"
}
x_of() { read -r _ _ _ x <<<"$1"; echo "$x"; }
size_kb() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
stripped=$WORK/voranka.stripped
strip -o "$stripped" "$VORANKA"
deb=$(ls "$ROOT"/dist/voranka_*_amd64.deb 2>/dev/null | head -n1)

cat <<REPORT

voranka.exe under Wine beside the Linux build, same run, same pictures. CPU in centiseconds
over $SECONDS_MEASURED s: the program's own process, for Wine also its server, which every call to
Windows goes through; apart, Wine's other processes (its device host, its desktop and services),
which spend about as much beside any program, one that does nothing included.

                               Linux    Windows: program + server    / Linux   Wine's others
REPORT
row "menu, pointer still" "$LINUX_MENU" "$WINDOWS_MENU"
row "sorting game, items falling" "$LINUX_SORT" "$WINDOWS_SORT"
cat <<REPORT
X server, menu / sorting         $(x_of "$LINUX_MENU") / $(x_of "$LINUX_SORT")      $(x_of "$WINDOWS_MENU") / $(x_of "$WINDOWS_SORT")
peak memory (VmHWM), MB          $((LINUX_HWM / 1024))      $((WINDOWS_HWM / 1024)) (+ $((WINDOWS_HELPERS_HWM / 1024)) of Wine's own processes)   $(ratio "$WINDOWS_HWM" "$LINUX_HWM")
start to first frame, ms         $LINUX_STARTS    $WINDOWS_STARTS (the first start boots Wine's server)
program size, KiB                $(size_kb "$stripped") (stripped; SDL2, libstdc++ shared)    $(size_kb "$WINDOWS_BUILD/voranka.exe") (all linked in)   $(ratio "$(size_kb "$WINDOWS_BUILD/voranka.exe")" "$(size_kb "$stripped")")
REPORT
if [ -n "$deb" ]; then
  echo "shipped, KiB                     $(size_kb "$deb") ($(basename "$deb"))    $(size_kb "$ZIP") ($(basename "$ZIP"))   $(ratio "$(size_kb "$ZIP")" "$(size_kb "$deb")")"
else
  echo "shipped, KiB                     (no Debian package in dist/)    $(size_kb "$ZIP") ($(basename "$ZIP"))"
fi
