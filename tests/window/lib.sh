# Helpers for the real-window tests: a private X server with a window manager, the game started in
# a folder of its own, screenshots read pixel by pixel, and polling with time limits. Sourced by
# window_test.sh; everything it starts is ended on exit, also on failure.
#
# The Windows program runs under Wine when VORANKA_WINE names Wine's loader (wine64), with the
# WINEPREFIX the caller set up; VORANKA_PROBE then names window_probe.exe, which asks Windows
# where the window's client area lies inside the frame that the program draws itself.

WORK=$(mktemp -d /tmp/voranka-window.XXXXXX)
XVFB_PID=
WM_PID=
GAME_PID=
BLANK_PID=
WIN=

cleanup() {
  for pid in $BLANK_PID $GAME_PID $WM_PID $XVFB_PID; do
    kill "$pid" 2>/dev/null
  done
  for pid in $BLANK_PID $GAME_PID $WM_PID $XVFB_PID; do
    wait "$pid" 2>/dev/null
  done
  # What a case changed for itself alone (case_cleanup) is put back.
  declare -F case_cleanup >/dev/null && case_cleanup
  # Wine's own processes of this display (its desktop, its services) end with the server.
  if [ -n "${VORANKA_WINE:-}" ]; then
    "$(dirname "$VORANKA_WINE")/wineserver" -k 2>/dev/null
    "$(dirname "$VORANKA_WINE")/wineserver" -w 2>/dev/null
  fi
  if [ -n "${KEEP_WORK:-}" ]; then echo "work folder kept: $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
    import -window root "$WORK/failure.png" 2>/dev/null && echo "screenshot: $WORK/failure.png" >&2
    KEEP_WORK=1
  fi
  if [ -s "$WORK/game.err" ]; then
    echo "--- the game's stderr:" >&2
    grep -v '^ALSA lib' "$WORK/game.err" >&2
  fi
  if [ -s "$WORK/probe.err" ]; then
    echo "--- window_probe's stderr:" >&2
    tail -n 20 "$WORK/probe.err" >&2
  fi
  exit 1
}

note() { echo "$*"; }

now_ms() { date +%s%3N; }

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
poll() {
  local limit=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$limit" ] || return 1
    sleep 0.05
  done
}

# open_blank X Y WIDTH HEIGHT: a plain window of another program at (X, Y), from the window tool
# ($TOOL); its id in BLANK, its process in BLANK_PID.
open_blank() {
  "$TOOL" blank "$@" &
  BLANK_PID=$!
  BLANK=
  poll 5 eval 'BLANK=$(named blank); [ -n "$BLANK" ]' || fail "no blank window"
}

# focus_blank: the blank window takes the focus from the game.
focus_blank() {
  xdotool windowactivate "$BLANK" 2>/dev/null
  poll 5 eval '[ "$(xdotool getwindowfocus)" = "$BLANK" ]' || fail "the blank window has no focus"
}

# start_x WIDTHxHEIGHT [bare]: a private X server on a free display, with openbox managing its
# windows, or with no window manager at all (bare), as in a kiosk session.
start_x() {
  local attempt
  for attempt in 1 2 3; do
    rm -f "$WORK/display"
    # -noreset: a desktop's server stays as it is while clients come and go; this one would reset
    # whenever its last client left (a bare display between two games) and refuse the next.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    if poll 10 test -s "$WORK/display"; then
      export DISPLAY=":$(head -n1 "$WORK/display")"
      poll 5 x_ready && break
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  done
  [ -n "$XVFB_PID" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  if [ "${2:-}" = bare ]; then
    xdotool mousemove 0 0
    return
  fi
  mkdir -p "$WORK/home"
  for attempt in 1 2 3; do
    HOME="$WORK/home" openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    poll 5 wm_ready && break
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    WM_PID=
  done
  [ -n "$WM_PID" ] || fail "openbox did not start: $(cat "$WORK/openbox.log")"
  xdotool mousemove 0 0
}

# stop_x: ends the X server and its window manager, for a test that starts another.
stop_x() {
  local pid
  for pid in $WM_PID $XVFB_PID; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  WM_PID=
  XVFB_PID=
}

x_ready() { xprop -root >/dev/null 2>&1; }

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_game DIR [VAR=VALUE...]: the game in DIR, with its window found, placed and focused; with
# the options in GAME_ARGS, if any.
start_game() {
  local dir=$1
  shift
  # shellcheck disable=SC2086 # the options are words
  (cd "$dir" && exec env "$@" ${VORANKA_WINE:+"$VORANKA_WINE"} "$VORANKA" ${GAME_ARGS:-}) \
    >"$WORK/game.out" 2>"$WORK/game.err" &
  GAME_PID=$!
  poll 20 find_window || fail "no window titled VORANKA"
  # The window is placed once the window manager has framed it; wait for that to settle.
  poll 5 settled || fail "the window did not settle"
  if [ -n "${VORANKA_WINE:-}" ]; then
    client_inside_frame
    geometry
  fi
  [ -n "${NO_FOCUS:-}" ] && return
  xdotool windowactivate "$WIN" 2>/dev/null
  poll 5 focused || fail "the window did not get the focus"
}

find_window() {
  WIN=$(named VORANKA)
  [ -n "$WIN" ]
}

# named TITLE: the first managed window with exactly that title (xdotool's own search misses
# titles set as UTF-8 only); without a window manager, the first mapped top-level window.
named() {
  local id ids
  ids=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*')
  [ -n "$WM_PID" ] || ids=$(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}')
  for id in $ids; do
    [ -n "$WM_PID" ] || xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || continue
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo $((id))
      return
    fi
  done
}

settled() {
  geometry
  local now="$CX $CY $CW $CH"
  [ "$now" = "${SETTLED_LAST:-}" ] && return 0
  SETTLED_LAST=$now
  sleep 0.2
  return 1
}

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WIN" ]; }

# probe JOB: window_probe.exe's answer about the game's window (Windows program under Wine); what
# it or Wine said on stderr is kept in $WORK/probe.err, which a failure shows.
probe() { "$VORANKA_WINE" "$VORANKA_PROBE" "$@" 2>>"$WORK/probe.err" | tr -d '\r'; }

# A Windows program's X window is its whole frame, caption included: the client area's margins
# inside it, as Windows tells them.
CLIENT_LEFT=0 CLIENT_TOP=0 CLIENT_RIGHT=0 CLIENT_BOTTOM=0
client_inside_frame() {
  local fx fy fw fh cx cy cw ch
  # Wine may not answer the first ask at once on a loaded machine: asked again for a while.
  poll 10 eval 'read -r _ fx fy fw fh _ cx cy cw ch <<<"$(probe where)"; [ -n "$ch" ]' ||
    fail "window_probe found no window"
  CLIENT_LEFT=$((cx - fx)) CLIENT_TOP=$((cy - fy))
  CLIENT_RIGHT=$((fx + fw - cx - cw)) CLIENT_BOTTOM=$((fy + fh - cy - ch))
}

# geometry: CX CY (client area on the screen), CW CH (its size), FX FY (outer frame's corner).
geometry() {
  local info
  info=$(xwininfo -id "$WIN" 2>/dev/null) || return 1
  CX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  CY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  CW=$(awk '/Width:/ {print $2}' <<<"$info")
  CH=$(awk '/Height:/ {print $2}' <<<"$info")
  local rx ry
  rx=$(awk '/Relative upper-left X/ {print $4}' <<<"$info")
  ry=$(awk '/Relative upper-left Y/ {print $4}' <<<"$info")
  FX=$((CX - rx))
  FY=$((CY - ry))
  CX=$((CX + CLIENT_LEFT)) CY=$((CY + CLIENT_TOP))
  CW=$((CW - CLIENT_LEFT - CLIENT_RIGHT)) CH=$((CH - CLIENT_TOP - CLIENT_BOTTOM))
}

# close_game: asks the window to close; sets GAME_RC to the exit code.
close_game() {
  "$TOOL" close "$WIN"
  poll 5 game_gone || fail "the game did not end within 5 s of the close"
  wait "$GAME_PID"
  GAME_RC=$?
  GAME_PID=
}

game_gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }

# snap: a screenshot of the whole screen into $WORK/s.png.
snap() { import -window root "$WORK/s.png" || fail "no screenshot"; }

# pixels X Y [X Y...]: the colours (RRGGBB) at client positions of the last snap.
pixels() {
  local format=
  while [ $# -ge 2 ]; do
    format+="%[hex:p{$((CX + $1)),$((CY + $2))}] "
    shift 2
  done
  convert "$WORK/s.png" -format "$format" info: | sed 's/ *$//'
}

# colour K: fixture picture K's colour.
colour() { "$TOOL" colour "$1"; }

# shows X Y RRGGBB: a fresh snap shows that colour at the client position.
shows() {
  snap
  [ "$(pixels "$1" "$2")" = "$3" ]
}

# expect_shows SECONDS X Y RRGGBB WHAT
expect_shows() {
  poll "$1" shows "$2" "$3" "$4" || fail "$5: ($2, $3) shows $(pixels "$2" "$3"), not $4"
}

# point X Y: moves the pointer to the client position (X, Y), which may lie outside the window.
point() { xdotool mousemove $((CX + $1)) $((CY + $2)); }

# press / release BUTTON: held long enough for at least one tick to see it, PRESS_HOLD seconds
# (a program under Wine, whose every call goes through Wine's server, may tick late under load).
press() {
  xdotool mousedown "${1:-1}"
  sleep "${PRESS_HOLD:-0.1}"
}
# take: a left press on a falling item, held until a tick has surely seen it with the pointer
# still on the item (on a busy machine a tick can come a few hundred milliseconds late).
take() {
  xdotool mousedown 1
  sleep 0.4
}
release() {
  xdotool mouseup "${1:-1}"
  sleep "${PRESS_HOLD:-0.1}"
}
click() {
  press "${1:-1}"
  release "${1:-1}"
}

# keys KEY...: typed into the focused window, each given time to reach the game and a tick to see
# what it did (PRESS_HOLD seconds).
keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep "${PRESS_HOLD:-0.1}"
  done
}

# picture_name K: picture K's file name as the game's errors show it, with its system's separator.
picture_name() {
  if [ -n "${VORANKA_WINE:-}" ]; then "$TOOL" name "$1" '\'; else "$TOOL" name "$1"; fi
}

# winepath_of PATH: the Windows path of a Unix one, as Wine's programs see it.
winepath_of() { "$VORANKA_WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# errors: the game's standard error, its line ends made Unix ones.
errors() { tr -d '\r' <"$WORK/game.err"; }

# cpu_ticks PID: the process's user and system time in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# count_colour X Y W H RRGGBB: how many pixels of the last snap in that client rectangle have the
# colour exactly.
count_colour() {
  convert "$WORK/s.png" -crop "${3}x${4}+$((CX + $1))+$((CY + $2))" +repage \
    -fill black +opaque "#$5" -fill white -opaque "#$5" -format '%[fx:round(mean*w*h)]' info:
}

# top_row X BACKGROUND: the first client row of the last snap, in column X, whose colour is not
# BACKGROUND.
top_row() {
  convert "$WORK/s.png" -crop "1x760+$((CX + $1))+$CY" +repage txt:- |
    awk -v bg="#$2" 'NR > 1 && $3 !~ "^" bg { split($1, p, /[,:]/); print p[2]; exit }'
}

# loud_samples FILE: how many 16-bit samples of a raw audio file are well above silence.
loud_samples() {
  od -An -v -td2 -w2 "$1" | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }'
}
