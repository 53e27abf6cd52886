#!/bin/bash
# Real-window tests of the built game under a private Xvfb:
#   window_test.sh CASE VORANKA WINDOW_TOOL
# CASE is one of the functions named case_* below. VORANKA is the desktop program, or voranka.exe
# with VORANKA_WINE and VORANKA_PROBE set (see lib.sh): the same cases then test the Windows
# program under Wine, where a close comes as WM_CLOSE rather than a signal and its beep is not
# heard.
set -u

CASE=$1
VORANKA=$(realpath "$2")
TOOL=$(realpath "$3")
source "$(dirname "$0")/lib.sh"

C0=$(colour 0)  # the menu's background
C1=$(colour 1)  # the sorting button lit
C2=$(colour 2)  # the memory button lit

fixtures() {
  mkdir -p "$1"
  "$TOOL" fixtures "$1"
}

# The window as designed, the first frame, the latch acting on the menu, and a clean close.
case_window() {
  start_x 1600x1000
  fixtures "$WORK/game"
  local before
  before=$(cd "$WORK/game" && find . | sort)
  start_game "$WORK/game"
  geometry
  [ "$CW x $CH" = "1022 x 760" ] || fail "client area $CW x $CH"
  [ "$FX,$FY" = "304,125" ] || fail "outer frame at ($FX, $FY)"
  if [ -n "${VORANKA_WINE:-}" ]; then
    # A tool window's small caption with the system menu and close box, a sizing frame, no
    # minimise or maximise box, on the taskbar.
    local looks
    looks=$(probe looks)
    [ "$looks" = "caption sysmenu thickframe toolwindow appwindow title=VORANKA" ] ||
      fail "the window looks: $looks"
    # Its sizing frame holds it at its size: its corner dragged, nothing changes.
    point $((CW + CLIENT_RIGHT / 2)) $((CH + CLIENT_BOTTOM / 2))
    press 1
    point $((CW - 200)) $((CH - 150))
    release 1
    sleep 0.5
    geometry
    [ "$CW x $CH" = "1022 x 760" ] || fail "client area $CW x $CH after a resize"
  else
    xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS | grep -qE 'MAXIMIZE|RESIZE' &&
      fail "the window can be resized or maximised"
  fi

  expect_shows 5 0 0 "$C0" "the first frame"
  snap
  [ "$(pixels 1021 0 0 759 1021 759 511 380)" = "$C0 $C0 $C0 $C0" ] || fail "the first frame is not whole"

  # Each row: pointer position, the colour the menu then shows.
  local rows=(
    "411 287 $C2" "619 402 $C2" "410 300 $C0" "620 300 $C0" "500 286 $C0" "500 403 $C0"
    "411 497 $C1" "609 593 $C1" "615 550 $C0" "500 496 $C0" "500 594 $C0" "500 450 $C0"
  )
  local row x y c
  for row in "${rows[@]}"; do
    read -r x y c <<<"$row"
    point "$x" "$y"
    expect_shows 3 100 100 "$c" "pointer at ($x, $y)"
  done

  # With no button held, leaving the window keeps the last position inside it: still lit.
  point 500 300
  expect_shows 3 100 100 "$C2" "pointer on the memory button"
  point 500 -60
  sleep 0.3
  expect_shows 1 100 100 "$C2" "pointer left the window upwards"
  point 1100 300
  sleep 0.3
  expect_shows 1 100 100 "$C2" "pointer left the window to the right"

  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC after the close"
  [ -s "$WORK/game.out" ] && fail "the game wrote to stdout: $(cat "$WORK/game.out")"
  [ "$(cd "$WORK/game" && find . | sort)" = "$before" ] || fail "the game wrote files"
  note "window: placed, sized, first frame, latch and close all right"
}

# No ticks without the focus, a repaint from the last frame while standing still, little CPU.
case_focus() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game"
  point 100 100
  expect_shows 5 100 100 "$C0" "the first frame"

  # A window of another program takes the focus and covers part of the game.
  open_blank $((CX + 50)) $((CY + 50)) 300 300
  focus_blank

  # The pointer moves over the memory button, but no tick runs to light it.
  point 500 300
  local start
  start=$(cpu_ticks "$GAME_PID")
  sleep 2
  local used=$(($(cpu_ticks "$GAME_PID") - start))
  expect_shows 1 500 600 "$C0" "no tick without the focus"
  [ "$used" -le 10 ] || fail "$used centiseconds of CPU in 2 s without the focus"

  # Uncovered while still without the focus: the last frame shows again at once.
  xdotool windowmove "$BLANK" 1200 700
  expect_shows 2 100 100 "$C0" "the uncovered part repainted"
  expect_shows 1 500 600 "$C0" "still no tick"

  xdotool windowactivate "$WIN"
  expect_shows 3 500 600 "$C2" "ticks again with the focus"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "focus: stands still and idle without the focus (${used} cs of CPU in 2 s), repaints, resumes"
}

# Without pictures: a black window and the error box; with them in place, the first frame.
case_missing() {
  start_x 1600x1000
  mkdir -p "$WORK/game"
  NO_FOCUS=1 start_game "$WORK/game"
  local box=
  poll 10 eval 'box=$(named Error); [ -n "$box" ]' ||
    fail "no error box"
  errors | grep -qxF "Cannot open file $(picture_name 0)" || fail "the failure is not on stderr"
  geometry
  snap
  [ "$(pixels 10 10 1000 740 100 700)" = "000000 000000 000000" ] || fail "the window is not black"

  # While the box is open no tick runs, so no second failure comes; but the window is repainted:
  # covered by another window and uncovered, it shows black again.
  open_blank $((CX + 50)) $((CY + 50)) 300 300
  expect_shows 3 100 100 808080 "the blank window over the game"
  kill "$BLANK_PID"
  wait "$BLANK_PID" 2>/dev/null
  BLANK_PID=
  expect_shows 3 100 100 000000 "the uncovered window repainted black while the box is open"
  [ "$(grep -c 'Cannot open file' "$WORK/game.err")" = 1 ] || fail "ticks ran while the box was open"

  fixtures "$WORK/game"
  point 100 100
  xdotool windowactivate "$box" 2>/dev/null
  xdotool key --window "$box" Return
  poll 5 eval '[ -z "$(named Error)" ]' || fail "the box did not close"
  expect_shows 5 100 100 "$C0" "the first frame after the retry"
  [ "$(grep -c 'Cannot open file' "$WORK/game.err")" = 1 ] || fail "more failures after the fix"

  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "missing: black window, error box, retry after the box, clean close"
}

# A broken picture: its failure in the error box, then, with the picture mended, the retry shows
# the menu. Nothing of the game is drawn before that.
case_broken() {
  start_x 1600x1000
  fixtures "$WORK/game"
  cp "$WORK/game/obr/5.bmp" "$WORK/five.bmp"
  echo "not a bitmap" >"$WORK/game/obr/5.bmp"
  NO_FOCUS=1 start_game "$WORK/game"
  local box=
  poll 10 eval 'box=$(named Error); [ -n "$box" ]' || fail "no error box"
  errors | grep -qx 'Bitmap image is not valid' || fail "the failure is not on stderr: $(errors)"
  geometry
  expect_shows 2 500 300 000000 "a black window behind the box"
  cp "$WORK/five.bmp" "$WORK/game/obr/5.bmp"
  point 100 100
  xdotool windowactivate "$box" 2>/dev/null
  xdotool key --window "$box" Return
  poll 5 eval '[ -z "$(named Error)" ]' || fail "the box did not close"
  expect_shows 5 100 100 "$C0" "the first frame after the retry"
  [ "$(errors | grep -c .)" = 1 ] || fail "more failures after the mend: $(errors)"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "broken: error box for a broken picture, the retry after the box shows the menu"
}

# Closing the error box by any of its ways hands the focus back to the game's window, which then
# retries at once and shows the menu: with a window manager and without one, where nothing else
# would. Neither the test nor a click gives the game the focus. A box closed while another
# program has the focus leaves it there, and the game waits for it.
case_refocus() {
  local wm way box
  for wm in bare openbox; do
    start_x 1600x1000 "$([ $wm = bare ] && echo bare)"
    for way in ok escape closebox; do
      rm -rf "$WORK/game"
      mkdir -p "$WORK/game"
      NO_FOCUS=1 start_game "$WORK/game"
      box=
      poll 10 eval 'box=$(named Error); [ -n "$box" ]' || fail "$wm: no error box"
      poll 5 eval '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ]' ||
        fail "$wm: the box has no focus"
      fixtures "$WORK/game"
      case $way in
        ok)
          local info bx by bw bh
          info=$(xwininfo -id "$box")
          bx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
          by=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
          bw=$(awk '/Width:/ {print $2}' <<<"$info")
          bh=$(awk '/Height:/ {print $2}' <<<"$info")
          xdotool mousemove $((bx + bw / 2)) $((by + bh - 26)) click 1
          ;;
        escape) xdotool key Escape ;;
        closebox) "$TOOL" close "$box" ;;
      esac
      poll 5 eval '[ -z "$(named Error)" ]' || fail "$wm, $way: the box did not close"
      poll 5 focused || fail "$wm, $way: the game's window did not take the focus"
      # The menu, with a button lit where the pointer happens to be.
      poll 5 eval 'snap; [[ " $C0 $C1 $C2 " == *" $(pixels 100 100) "* ]]' ||
        fail "$wm, $way: no menu after the retry: (100, 100) shows $(pixels 100 100)"
      close_game
      [ "$GAME_RC" = 0 ] || fail "$wm, $way: exit code $GAME_RC"
    done
    [ $wm = bare ] && stop_x
  done

  # With openbox: another program takes the focus while the box is open; the box is then closed.
  rm -rf "$WORK/game"
  mkdir -p "$WORK/game"
  NO_FOCUS=1 start_game "$WORK/game"
  box=
  poll 10 eval 'box=$(named Error); [ -n "$box" ]' || fail "no error box"
  open_blank 1380 20 200 100
  focus_blank
  fixtures "$WORK/game"
  "$TOOL" close "$box"
  poll 5 eval '[ -z "$(named Error)" ]' || fail "the box did not close"
  sleep 0.5
  [ "$(xdotool getwindowfocus)" = "$BLANK" ] || fail "the box took the focus from another program"
  expect_shows 1 100 100 000000 "no tick without the focus"
  xdotool windowactivate "$WIN"
  expect_shows 5 100 100 "$C0" "the menu once the game has the focus"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "refocus: the box closed by OK, Escape or its close box hands the focus back, with openbox and with no window manager; closed behind another program's window, it leaves the focus there"
}

# The left button captures the pointer, the others do not: seen on the sorting intro, which never
# clears the latch, so a press whose release went unreported starts the game from a mere hover.
case_capture() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game"
  local intro game
  intro=$(colour 4)
  game=$(colour 20)
  point 500 550
  click
  expect_shows 3 20 20 "$intro" "the sorting intro"

  # Left: pressed on empty ground, dragged out of the window, released there: the release is
  # reported, so hovering the start button afterwards starts nothing.
  point 700 300
  press 1
  point 700 -100
  point 1100 300
  release 1
  point 500 720
  expect_shows 3 411 720 008000 "the start button's outline"
  sleep 0.3
  expect_shows 1 20 20 "$intro" "a captured release outside the window"

  # Right: the same moves, but the release outside is not reported and the press stays latched.
  point 700 300
  press 3
  point 1100 300
  release 3
  point 500 720
  expect_shows 3 20 20 "$game" "an uncaptured press still latched"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "capture: the left button captures, the right does not"
}

# Every button's press is seen, also after a drag out of the window, back in, out again and a
# release outside: a right or middle click on the memory button then opens the memory game.
case_buttons() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game"
  local table button
  table=$(colour 3)
  expect_shows 5 100 100 "$C0" "the first frame"
  # Then again with the drag begun on the window while another one has the focus: the press
  # that brings the focus holds the pointer too.
  open_blank 1380 20 200 200
  local start
  for start in focused unfocused; do
    for button in 3 2; do
      if [ "$start" = unfocused ]; then
        focus_blank
      fi
      point 700 100
      press "$button"
      point 1150 100
      point 1000 100
      point 1150 200
      release "$button"
      point 500 300
      expect_shows 3 20 20 "$C2" "button $button, $start: the memory button lit"
      click "$button"
      expect_shows 3 20 20 "$table" "button $button, $start: a click on the memory button after the drag"
      point 60 720
      click "$button"
      expect_shows 3 20 20 "$C0" "button $button, $start: back in the menu"
    done
  done
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "buttons: right and middle presses seen after a release outside the window, also when the drag began on the unfocused window"
}

# A right-held item follows the pointer inside the window only: dragged out, back in, out again
# and released there, it stays where the pointer last was inside, and no move to the window's
# edge comes after the release.
case_held() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game"
  local ground
  ground=$(colour 20)
  enter_sorting_game
  local y
  wait_lane2_item 60 10
  local item
  item=$(pixels 460 $((y + 50)))
  point 453 $((y + 60))
  press 3
  point 1150 100
  point 1000 100
  expect_shows 2 980 100 "$item" "the held item back inside at (1000, 100)"
  point 1150 200
  release 3
  sleep 0.3
  snap
  [ "$(pixels 980 100)" = "$item" ] || fail "the held item left (1000, 100) after the release outside"
  [ "$(pixels 1010 240)" = "$item" ] && fail "the held item jumped to the window's edge"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "held: a right-held item stays at the last position inside"
}

# ends_cleanly HOW: ends the game by HOW (close: the window's close box; wmclose: WM_CLOSE from
# another program; INT or TERM) and checks its exit code is 0.
ends_cleanly() {
  if [ "$1" = close ]; then
    close_game
  elif [ "$1" = wmclose ]; then
    probe close
    poll 5 game_gone || fail "the game did not end within 5 s of WM_CLOSE"
    wait "$GAME_PID"
    GAME_RC=$?
    GAME_PID=
  else
    kill -"$1" "$GAME_PID"
    poll 5 game_gone || fail "the game did not end within 5 s of SIG$1"
    wait "$GAME_PID"
    GAME_RC=$?
    GAME_PID=
  fi
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC after $1 ($2)"
}

# enter_sorting_game: from the menu through the intro into the sorting game, the pointer then
# resting above the lanes.
enter_sorting_game() {
  point 500 550
  click
  expect_shows 3 20 20 "$(colour 4)" "the sorting intro"
  point 500 720
  click
  expect_shows 3 20 20 "$(colour 20)" "the sorting game"
  point 700 150
}

# wait_lane2_item BELOW SECONDS: waits until the first item of lane 2 has fallen below row BELOW
# and sets the caller's y to its top row.
wait_lane2_item() {
  local below=$1 ground
  ground=$(colour 20)
  item_low() {
    snap
    y=$(top_row 460 "$ground")
    [ -n "$y" ] && [ "$y" -gt "$below" ]
  }
  poll "$2" item_low || fail "no item falling in lane 2"
}

# into_sorting_holding: the sorting game with the first item of lane 2 held by the left button.
into_sorting_holding() {
  local y
  enter_sorting_game
  wait_lane2_item 60 20
  point 453 $((y + 60))
  press 1
}

# Closing the window ends the game with exit code 0 on every screen, with an item held or dragged
# outside, and with the error box open once the box is closed; SIGINT and SIGTERM do so on the
# menu, with an item dragged outside and with the error box. Nothing is written under HOME or in
# the working directory. On Windows: the close box, and WM_CLOSE as the signals.
case_close() {
  local hows="close INT TERM"
  [ -n "${VORANKA_WINE:-}" ] && hows="close wmclose"
  start_x 1600x1000
  fixtures "$WORK/game"
  mkdir -p "$WORK/fresh"
  # A desktop session has its runtime folder; without one, the sound server's client library
  # would keep a link to its own under HOME.
  mkdir -m 700 -p "$WORK/runtime"
  export XDG_RUNTIME_DIR="$WORK/runtime"
  local before how
  before=$(cd "$WORK/game" && find . | sort)

  local screen
  for how in $hows; do
    local screens="menu outside"
    [ "$how" = close ] && screens="menu memory intro held outside"
    for screen in $screens; do
      start_game "$WORK/game" HOME="$WORK/fresh"
      case $screen in
        menu) expect_shows 5 100 100 "$C0" "the menu" ;;
        memory)
          point 500 300
          click
          expect_shows 3 20 20 "$(colour 3)" "the memory table"
          point 98 345
          click
          point 218 345
          click
          ;;
        intro)
          point 500 550
          click
          expect_shows 3 20 20 "$(colour 4)" "the sorting intro"
          ;;
        held) into_sorting_holding ;;
        outside)
          into_sorting_holding
          point -40 300
          sleep 0.2
          ;;
      esac
      ends_cleanly "$how" "$screen"
      xdotool mouseup 1
    done
  done

  [ -z "$(find "$WORK/fresh" -mindepth 1)" ] || fail "the game wrote under HOME: $(find "$WORK/fresh" -mindepth 1)"
  [ "$(cd "$WORK/game" && find . | sort)" = "$before" ] || fail "the game wrote in its folder"

  # The error box: the close and the signal take effect once the box is closed, if not before.
  mkdir -p "$WORK/empty"
  for how in $hows; do
    NO_FOCUS=1 start_game "$WORK/empty" HOME="$WORK/fresh"
    local box=
    poll 10 eval 'box=$(named Error); [ -n "$box" ]' || fail "no error box"
    case $how in
      close) "$TOOL" close "$WIN" ;;
      wmclose) probe close ;;
      *) kill -"$how" "$GAME_PID" ;;
    esac
    sleep 0.3
    if ! game_gone; then
      xdotool windowactivate "$box" 2>/dev/null
      xdotool key --window "$box" Return
    fi
    poll 5 game_gone || fail "the game did not end after $how with the error box"
    wait "$GAME_PID"
    GAME_RC=$?
    GAME_PID=
    [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC after $how with the error box open"
  done
  [ -z "$(find "$WORK/fresh" "$WORK/empty" -mindepth 1)" ] || fail "the game wrote files"
  note "close: exit code 0 after $hows, with an item held or dragged outside, and with the error box"
}

# The first client column (row) whose pixel maps to surface column (row) S or beyond, for a view
# of VW x VH at (VX, VY): the game maps client column x to floor((2 (x - VX) + 1) 1022 / (2 VW)),
# so this is the least x with (2 (x - VX) + 1) 1022 >= 2 S VW.
client_x_for() { echo $((VX + (2 * $1 * VW - 1022 + 2043) / 2044)); }
client_y_for() { echo $((VY + (2 * $1 * VH - 760 + 1519) / 1520)); }

# A laptop screen of 1366 x 768: the whole frame shows scaled down, and the buttons' edges land
# on the right surface pixels.
case_small() {
  start_x 1366x768
  fixtures "$WORK/game"
  start_game "$WORK/game"
  geometry
  [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] || fail "the frame starts off the screen at ($FX, $FY)"
  [ $((CX + CW)) -le 1366 ] && [ $((CY + CH)) -le 768 ] || fail "the client area $CW x $CH at ($CX, $CY) is not wholly on the screen"
  [ "$CW" -lt 1022 ] && [ "$CH" -lt 760 ] || fail "not scaled: $CW x $CH"
  scaled_frame_reached
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "small: client $CW x $CH at ($CX, $CY), frame shown $VW x $VH, buttons reached"
}

# A display scaled to 125 % (Windows under Wine at 120 dpi): the window is as large as the
# system shows every program, its client area 1278 x 950 with the designed position scaled to
# (380, 156), moved up as far as a screen of 1080 rows needs; the frame fills it and the buttons
# are reached as on a small screen. After a stretch of the sorting game, sent in changed parts
# only, a repaint of the whole window changes nothing on the screen.
case_scaled() {
  "$VORANKA_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f \
    >/dev/null 2>&1 || fail "cannot set Wine's dpi"
  # Wine reads its dpi when its server starts.
  case_cleanup() {
    "$VORANKA_WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  }
  "$(dirname "$VORANKA_WINE")/wineserver" -k
  "$(dirname "$VORANKA_WINE")/wineserver" -w
  start_x 1920x1080
  fixtures "$WORK/game"
  start_game "$WORK/game"
  geometry
  [ "$CW x $CH" = "1278 x 950" ] || fail "client area $CW x $CH at 125 %"
  [ "$FX" = 380 ] && [ "$FY" -ge 0 ] && [ "$FY" -le 156 ] || fail "outer frame at ($FX, $FY)"
  [ $((CY + CH + CLIENT_BOTTOM)) -le 1080 ] || fail "the window does not fit on the screen"
  scaled_frame_reached

  point "$(client_x_for 500)" "$(client_y_for 720)"
  click
  expect_shows 3 20 20 "$(colour 20)" "the sorting game"
  point "$(client_x_for 600)" "$(client_y_for 300)"
  sleep 14  # two items falling, each changing its part of the frame in every tick
  open_blank 1700 10 200 100
  focus_blank
  sleep 0.3
  snap
  convert "$WORK/s.png" -crop "${CW}x${CH}+${CX}+${CY}" +repage "$WORK/sent.png"
  probe repaint
  sleep 0.5
  snap
  convert "$WORK/s.png" -crop "${CW}x${CH}+${CX}+${CY}" +repage "$WORK/repainted.png"
  local differ
  differ=$(compare -metric AE "$WORK/sent.png" "$WORK/repainted.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "$differ pixels changed when the scaled window was painted afresh"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "scaled: client $CW x $CH at ($CX, $CY), frame shown $VW x $VH, buttons reached"
}

# scaled_frame_reached: in a client area of another size than the frame, the frame fills it with
# its aspect kept, centred, and the pointer lands on the right surface pixel at the buttons'
# edges; a click there acts.
scaled_frame_reached() {
  # The tighter side decides, as in the game.
  if [ $((CW * 760)) -le $((CH * 1022)) ]; then
    VW=$CW VH=$((CW * 760 / 1022))
  else
    VH=$CH VW=$((CH * 1022 / 760))
  fi
  VX=$(((CW - VW) / 2))
  VY=$(((CH - VH) / 2))

  point 0 0
  expect_shows 5 "$VX" "$VY" "$C0" "the frame's top-left corner"
  snap
  [ "$(pixels $((VX + VW - 1)) $((VY + VH - 1)) $((VX + VW / 2)) $((VY + VH / 2)))" = "$C0 $C0" ] ||
    fail "the frame is not whole on the screen"

  # The memory button's box begins at surface (411, 287): one client pixel before it lights nothing.
  local x y
  x=$(client_x_for 411)
  y=$(client_y_for 287)
  point "$x" "$y"
  expect_shows 3 20 20 "$C2" "pointer at client ($x, $y), surface (411, 287)"
  point $((x - 1)) "$y"
  expect_shows 3 20 20 "$C0" "pointer at client ($((x - 1)), $y), surface x 410 or less"
  point "$x" $((y - 1))
  expect_shows 3 20 20 "$C0" "pointer at client ($x, $((y - 1))), surface y 286 or less"
  # The sorting button ends at surface (609, 593): its last client pixel lights, the next does not.
  x=$(($(client_x_for 610) - 1))
  y=$(($(client_y_for 594) - 1))
  point "$x" "$y"
  expect_shows 3 20 20 "$C1" "pointer at client ($x, $y), surface (609, 593)"
  point $((x + 1)) "$y"
  expect_shows 3 20 20 "$C0" "pointer at client ($((x + 1)), $y), surface x 610 or more"

  # A click there acts: the sorting intro's background replaces the menu.
  point "$x" "$y"
  click
  expect_shows 3 20 20 "$(colour 4)" "the sorting intro after a click on the scaled button"
}

# The display or its usable area changes while the game runs (a projector plugged in, a panel
# added): the window is placed again by the rule it was placed by at start-up, wholly on the
# screen, and every button is reached. On Linux a panel with a strut takes the bottom 400 rows of
# the X screen (the window manager's _NET_WORKAREA changes) and goes again. Under Wine, in a
# virtual desktop, whose size the display settings change as a real display's: the display shrinks
# to 1024 x 768 (WM_DISPLAYCHANGE); then the window, put partly off the screen by another program,
# is told that the work area changed (WM_SETTINGCHANGE), and dragged partly off it by its caption.
case_display() {
  if [ -n "${VORANKA_WINE:-}" ]; then
    display_under_wine
    return
  fi
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game"
  geometry
  [ "$CW x $CH" = "1022 x 760" ] || fail "client area $CW x $CH"
  "$TOOL" panel 400 &
  BLANK_PID=$!
  on_usable() { geometry && [ "$FY" -ge 0 ] && [ $((CY + CH)) -le 600 ] && [ "$CW" -lt 1022 ]; }
  poll 10 on_usable || fail "the window was not placed again above the panel: $CW x $CH at ($CX, $CY)"
  poll 5 settled || fail "the window did not settle"
  scaled_frame_reached
  local small="$CW x $CH at ($CX, $CY)"
  kill "$BLANK_PID"
  wait "$BLANK_PID" 2>/dev/null
  BLANK_PID=
  poll 10 eval 'geometry && [ "$CW x $CH" = "1022 x 760" ]' ||
    fail "the window did not grow again once the panel went: $CW x $CH"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "display: placed again at $small above a panel, and at full size once it went"
}

# where_by_probe: the window's frame and client area as Windows tells them, in the virtual
# desktop's pixels, which are the X screen's: FX FY FW FH, CX CY CW CH.
where_by_probe() {
  local answer
  answer=$(probe where) || return 1
  read -r _ FX FY FW FH _ CX CY CW CH <<<"$answer"
  [ -n "$CH" ]
}

# wholly_on W H: the whole frame lies on a screen of W x H.
wholly_on() { where_by_probe && [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le "$1" ] && [ $((FY + FH)) -le "$2" ]; }

display_under_wine() {
  "$VORANKA_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
    "$VORANKA_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1600x1000 /f \
      >/dev/null 2>&1 || fail "cannot set up Wine's virtual desktop"
  case_cleanup() {
    "$VORANKA_WINE" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
    "$VORANKA_WINE" reg delete 'HKCU\Software\Wine\Explorer\Desktops' /f >/dev/null 2>&1
  }
  "$(dirname "$VORANKA_WINE")/wineserver" -k
  "$(dirname "$VORANKA_WINE")/wineserver" -w
  start_x 1600x1000 bare
  fixtures "$WORK/game"
  (cd "$WORK/game" && exec "$VORANKA_WINE" "$VORANKA") >"$WORK/game.out" 2>"$WORK/game.err" &
  GAME_PID=$!
  # Windows finds the window before it is placed and shown, too: waited for at its place.
  poll 20 eval 'where_by_probe && [ "$CW x $CH" = "1022 x 760" ]' ||
    fail "no window titled VORANKA of 1022 x 760 in the virtual desktop: $CW x $CH"
  poll 5 eval 'local was="$FX $FY"; sleep 0.2; where_by_probe && [ "$FX $FY" = "$was" ]' ||
    fail "the window did not settle"
  # The pointer brings the virtual desktop the focus, as a click of the child's would.
  xdotool mousemove $((CX + 100)) $((CY + 100))
  expect_shows 10 100 100 "$C0" "the first frame"

  probe display 1024 768 || fail "the display's size was not changed"
  poll 10 eval 'wholly_on 1024 768 && [ "$CW" -lt 1022 ]' ||
    fail "not placed again on 1024 x 768: frame $FW x $FH at ($FX, $FY)"
  local small="$CW x $CH at ($CX, $CY)"
  scaled_frame_reached

  probe move 500 300 || fail "the window was not moved"
  where_by_probe && [ $((FX + FW)) -gt 1024 ] || fail "the window was not put partly off the screen"
  probe workarea 1024 768 || fail "no change of the work area"
  poll 5 wholly_on 1024 768 || fail "not placed again when the work area changed: frame at ($FX, $FY)"
  # The intro's start button is reached where the window now is.
  point "$(client_x_for 500)" "$(client_y_for 720)"
  click
  expect_shows 3 20 20 "$(colour 20)" "the sorting game after a click on the start button"

  # Dragged by its caption halfway off the screen's right edge, then let go.
  local grabX=$((FX + 40)) grabY=$(((FY + CY) / 2)) step
  xdotool mousemove "$grabX" "$grabY" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((grabX + step * 60)) $((grabY + step * 20))
    sleep 0.05
  done
  sleep 0.3
  where_by_probe && [ $((FX + FW)) -gt 1024 ] || fail "the drag did not take the window off the screen"
  local off="($FX, $FY)"
  xdotool mouseup 1
  poll 5 wholly_on 1024 768 || fail "not kept on the screen after the drag: frame at ($FX, $FY)"
  ends_cleanly wmclose "the display test"
  note "display: placed again at $small on a display of 1024 x 768, again when the work area changed, and back on the screen after a drag to $off"
}

# picture_of RRGGBB FIRST LAST: the fixture picture in FIRST..LAST with that colour, or nothing.
picture_of() {
  local k
  for ((k = $2; k <= $3; k++)); do
    [ "$(colour "$k")" = "$1" ] && echo "$k" && return
  done
}

# container_of PICTURE: the centre of the drop box and the hint's place of the container where an
# item picture belongs.
container_of() {
  case $1 in
    29 | 30 | 31) echo "98 312 55 357" ;;
    22 | 23 | 24 | 25) echo "104 552 59 596" ;;
    32 | 33 | 34) echo "909 320 823 352" ;;
    *) echo "914 559 828 588" ;;
  esac
}

# The memory button opens the table; two clicks open two cards, which turn back after the pause,
# with not a sound.
case_memory() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
  local back table
  back=$(colour 18)
  table=$(colour 3)
  point 500 300
  click
  expect_shows 3 20 20 "$table" "the memory table"
  snap
  [ "$(pixels 98 345 218 345 938 585)" = "$back $back $back" ] || fail "the cards do not lie face down"

  # Slot 0 at (50, 300) and slot 1 at (170, 300), each clicked in its middle.
  point 98 345
  click
  # Timed from the second click: screenshots under load come late, so the moment the poll below
  # sees both cards open can lag far behind the game.
  local open_at
  open_at=$(now_ms)
  point 218 345
  click
  local faces=
  opened() {
    snap
    local a b
    read -r a b <<<"$(pixels 98 345 218 345)"
    [ -n "$(picture_of "$a" 6 17)" ] && [ -n "$(picture_of "$b" 6 17)" ] && faces="$a $b"
  }
  poll 3 opened || fail "the two cards did not open: $(pixels 98 345 218 345)"
  point 500 200
  # A screenshot under load can take a good part of a second: the cards turned back after the last
  # screenshot that still showed them began, and before the first that shows them turned ended.
  local still_at=$open_at
  turned() {
    local began
    began=$(now_ms)
    snap
    local now
    now=$(pixels 98 345 218 345)
    [ "$now" = "$back $back" ] || [ "$now" = "$table $table" ] || { still_at=$began; false; }
  }
  poll 8 turned || fail "the cards did not turn back: $(pixels 98 345 218 345)"
  local shown=$(($(now_ms) - open_at)) still=$((still_at - open_at))
  # The second card's opening, 70 frames of pause and about 19 of closing, at 37 frames a second:
  # well over 1800 ms even when every tick comes on time.
  [ "$shown" -ge 1800 ] || fail "the cards turned back after only $shown ms"
  [ "$still" -le 4500 ] || fail "the cards were still open after $still ms"
  # Without the voice the memory game makes no sound at all.
  [ -n "${VORANKA_WINE:-}" ] || [ "$(loud_samples "$WORK/audio.raw")" = 0 ] ||
    fail "the memory game sounded without the voice"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "memory: two cards ($faces) opened and turned back after $shown ms"
}

# heard FILE FROM: what a file of 16-bit samples at 48 kHz holds from sample FROM on, as
# "QUIET SPAN SOUNDING": whether the 200 ms before the 100 ms before FROM were silent ("yes" or
# "no"), then in milliseconds the span from the first sample louder than 1000 (not before those
# 100 ms) to the last one, and how much of it came in 20 ms stretches that were not silent.
heard() {
  python3 - "$1" "$2" <<'EOF'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
start = int(sys.argv[2])
rate, loud = 48000, 1000
def ms(count): return round(1000 * count / rate)
first = next((i for i in range(max(0, start - rate // 10), len(samples)) if abs(samples[i]) > loud), None)
if first is None:
    sys.exit("nothing was heard")
quiet = all(abs(s) <= loud for s in samples[max(0, start - rate * 3 // 10):max(0, start - rate // 10)])
last = max(i for i in range(first, len(samples)) if abs(samples[i]) > loud)
sounding = sum(1 for i in range(first, last, rate // 50)
               if max(abs(s) for s in samples[i:i + rate // 50]) > loud)
print("yes" if quiet else "no", ms(last - first), sounding * 20)
EOF
}

# The voice (--hlas), heard, with the recordings of the voice's generator (VORANKA_CLIPS). On Linux
# through SDL's disk audio driver, which writes what the device plays to a file as it plays it:
# the memory game's first pair found, the device writes its line (its container, about two
# seconds) within 100 ms of the frame that shows the line drawn, after a stretch of silence, and
# goes on as long as speech does. Under Wine, what the program hands waveOut (VORANKA_AUDIO_OUT, as Wine's own
# output cannot be heard): the memory button's name, as long as its clip. Without the folder hlas
# the game plays on, silent, and says so once on stderr. (With the voice off the memory game makes
# no sound and the sorting game only beeps: case_memory, case_sorting.)
case_voice() {
  start_x 1600x1000
  fixtures "$WORK/game"
  mkdir -p "$WORK/game/hlas"
  cp "$VORANKA_CLIPS"/*.ogg "$WORK/game/hlas/" || fail "no clips in $VORANKA_CLIPS"
  local table
  table=$(colour 3)
  if [ -n "${VORANKA_WINE:-}" ]; then
    local out="Z:${WORK//\//\\}\\audio.raw"
    # Wine plays through ALSA; on a machine without a sound card its default device is made ALSA's
    # null device, which takes what is played and drops it.
    printf 'pcm.!default { type null }\n' >"$WORK/asound.conf"
    GAME_ARGS=--hlas start_game "$WORK/game" VORANKA_AUDIO_OUT="$out" \
      ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$WORK/asound.conf"
    point 700 100
    expect_shows 5 100 100 "$C0" "the first frame"
    point 500 300
    expect_shows 3 100 100 "$C2" "the memory button lit"
    # "Pexeso": all of its clip, which the buffers that follow it hand on.
    sleep 1.5
    local quiet span sounding
    read -r quiet span sounding <<<"$(heard "$WORK/audio.raw" 0)"
    [ "${span:-0}" -ge 300 ] && [ "$sounding" -ge 200 ] ||
      fail "the memory button's name handed to waveOut sounded for ${span:-no} ms, ${sounding:-no} ms of them not silent"
    close_game
    note "voice: the memory button's name handed to waveOut, $span ms long"
    [ -s "$WORK/game.err" ] && fail "the game wrote to stderr: $(errors)"
  else
    local seed=4242 deal b
    read -r -a deal <<<"$("$TOOL" deal $seed)"
    for b in $(seq 1 23); do [ "${deal[$b]}" = "${deal[0]}" ] && break; done
    GAME_ARGS=--hlas start_game "$WORK/game" VORANKA_SEED=$seed SDL_AUDIODRIVER=disk \
      SDL_DISKAUDIOFILE="$WORK/audio.raw"
    point 500 300
    click
    expect_shows 3 20 20 "$table" "the memory table"
    local x y slot
    for slot in 0 "$b"; do
      read -r x y <<<"$(card_at "$slot")"
      point "$x" "$y"
      click
    done
    point 500 200
    # The pair leaves the table about two and a half seconds later, and its line is drawn in
    # black above the cards: the audio file's length at that frame, and how long after it the
    # device wrote the line's sound past it.
    local at after
    read -r at after <<<"$("$TOOL" when $((CX + 285)) $((CY + 249)) 500 26 000000 "$WORK/audio.raw" 10)" ||
      fail "the pair's line was not drawn, or not heard"
    sleep 3
    local written quiet span sounding
    written=$(heard "$WORK/audio.raw" $((at / 2))) || fail "the audio written: $written"
    read -r quiet span sounding <<<"$written"
    [ "$quiet" = yes ] || fail "something sounded in the 200 ms before the pair's line"
    [ "$after" -le 100 ] || fail "the pair's line was written $after ms after its frame"
    [ "$span" -ge 1000 ] && [ "$sounding" -ge 700 ] ||
      fail "the pair's line sounded for $span ms, $sounding ms of them not silent"
    close_game
    note "voice: the pair's line written $after ms after the frame that drew it, $span ms long"
  fi
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"

  # Without the clips: silent, the game goes on, and stderr says why once.
  rm -rf "$WORK/game/hlas" "$WORK/audio.raw"
  GAME_ARGS=--hlas start_game "$WORK/game" SDL_AUDIODRIVER=dummy
  for x in 300 550 300 550; do
    point 500 "$x"
    sleep 0.2
  done
  point 500 300
  expect_shows 3 100 100 "$C2" "the memory button lit without the clips"
  click
  expect_shows 3 20 20 "$table" "the memory table without the clips"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC without the clips"
  [ "$(errors | grep -v '^ALSA lib')" = "No folder hlas with the voice's clips: the voice is silent" ] ||
    fail "stderr without the clips: $(errors)"
  note "voice: without the folder hlas the game played on and said why once"
}

# The sorting game: an item in lane 2 falls at about 37 frames a second, is dragged (out of the
# window and back, under the capture) onto its container without an error; the next item dropped
# elsewhere shows the hint, counts an error and beeps.
case_sorting() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
  local ground
  ground=$(colour 20)
  enter_sorting_game
  snap
  local errors0
  errors0=$(count_colour 42 42 200 34 965032)
  [ "$errors0" -gt 0 ] || fail "no error line"

  # The first item comes about 129 frames after the start, in lane 2 (x 400), and falls.
  local y1 t1 y2 t2 before after
  item_low() {
    snap
    y1=$(top_row 460 "$ground")
    [ -n "$y1" ] && [ "$y1" -gt 20 ]
  }
  poll 10 item_low || fail "no item falling in lane 2"
  # This machine now and then wakes a sleeping program tens of milliseconds late (a plain
  # nanosleep loop loses about 5% of its time so), and a late tick is not caught up. So the speed
  # is the best of four stretches of 1.2 s: a stall slows one stretch, a pace that is off (28 ms,
  # or 33 ms on a display's beat) slows them all.
  local speed=0 stretch speeds=
  sample_fall() {
    before=$(now_ms)
    snap
    after=$(now_ms)
    t2=$(((before + after) / 2))
    y2=$(top_row 460 "$ground")
  }
  sample_fall
  for stretch in 1 2 3 4; do
    y1=$y2 t1=$t2
    sleep 1.2
    sample_fall
    local this=$((100000 * (y2 - y1) / (t2 - t1)))  # hundredths of a pixel a second
    speeds+=" $this"
    [ "$this" -gt "$speed" ] && speed=$this
  done
  [ "$speed" -ge 3400 ] && [ "$speed" -le 3900 ] ||
    fail "the item fell at$speeds hundredths of a pixel a second"

  local item picture container
  item=$(pixels 460 $((y2 + 50)))
  picture=$(picture_of "$item" 22 34)
  [ -n "$picture" ] || fail "the item's colour $item is no item picture's"
  # The containers: drop box centres and hint positions, by the item pictures that belong in each.
  case $picture in
    29 | 30 | 31) container="98 312 55 357" ;;
    22 | 23 | 24 | 25) container="104 552 59 596" ;;
    32 | 33 | 34) container="909 320 823 352" ;;
    *) container="914 559 828 588" ;;
  esac
  local dropX dropY hintX hintY
  read -r dropX dropY hintX hintY <<<"$container"

  # Take it where it is now, drag it out of the window on the left, then onto its container.
  local now_y=$((y2 + ($(now_ms) - t2) * 37 / 1000))
  point 453 $((now_y + 60))
  take
  point -20 400
  expect_shows 2 10 400 "$item" "the held item dragged out of the window"
  [ "$(pixels 40 400)" = "$ground" ] || fail "the held item is not drawn at x -73"
  point "$dropX" "$dropY"
  expect_shows 2 "$dropX" "$dropY" "$item" "the held item over its container"
  release 1
  sleep 0.3
  snap
  [ "$(count_colour "$hintX" "$hintY" 160 36 FA6464)" = 0 ] || fail "a hint after a right drop"
  [ "$(count_colour 42 42 200 34 965032)" = "$errors0" ] || fail "the error line changed after a right drop"
  [ -n "${VORANKA_WINE:-}" ] || [ "$(loud_samples "$WORK/audio.raw")" = 0 ] ||
    fail "a beep after a right drop"

  # The second item comes 330 frames after the first, in lane 3 (x 515): dropped on open ground.
  # Taken wherever it has fallen to by the time it is seen: screenshots under load come late.
  local y3 t3
  item_in_lane_3() {
    snap
    t3=$(now_ms)
    y3=$(top_row 575 "$ground")
    [ -n "$y3" ] && [ "$y3" -gt 0 ] && [ "$y3" -lt 500 ]
  }
  poll 20 item_in_lane_3 || fail "no second item in lane 3"
  item=$(pixels 575 $((y3 + 50)))
  picture=$(picture_of "$item" 22 34)
  case $picture in
    29 | 30 | 31) hintX=55 hintY=357 ;;
    22 | 23 | 24 | 25) hintX=59 hintY=596 ;;
    32 | 33 | 34) hintX=823 hintY=352 ;;
    *) hintX=828 hintY=588 ;;
  esac
  point 568 $((y3 + 53 + ($(now_ms) - t3) * 37 / 1000))
  take
  point 500 150
  expect_shows 2 500 150 "$item" "the second item held"
  release 1
  hinted() {
    snap
    [ "$(count_colour "$hintX" "$hintY" 160 36 FA6464)" -gt 20 ]
  }
  poll 2 hinted || fail "no hint at ($hintX, $hintY) after a wrong drop"
  [ "$(count_colour 42 42 200 34 965032)" != "$errors0" ] || fail "the error line did not change"
  [ -n "${VORANKA_WINE:-}" ] || poll 3 eval '[ "$(loud_samples "$WORK/audio.raw")" -gt 1000 ]' ||
    fail "no beep reached the audio output"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "sorting: fell at $speed/100 pixels a second (best of$speeds), right drop, wrong drop of picture $picture hinted and beeped"
}

# A stretch of play presented in changed rectangles only: items falling, one carried about and
# dropped wrong (a hint blinks), another carried and dropped. Then the game stands still and the
# screen must show exactly the frame the game painted last: no pixel left behind anywhere.
case_partial() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game" VORANKA_LAST_FRAME="$WORK/last.ppm" SDL_AUDIODRIVER=dummy
  local ground
  ground=$(colour 20)
  enter_sorting_game
  local y=
  wait_lane2_item 20 10
  # Taken, carried in a loop over the lanes and the containers, dropped on open ground.
  point 453 $((y + 60))
  press 1
  local step
  for step in 0 1 2 3 4 5 6 7 8 9 10 11; do
    point $((300 + step * 50)) $((200 + (step % 4) * 90))
    sleep 0.05
  done
  release 1
  sleep 1.2  # the hint has blinked on and off
  # The next item (lane 3) taken and carried, the hint still running out.
  poll 15 eval 'snap; [ "$(pixels 575 40)" != "$ground" ]' || fail "no second item in lane 3"
  point 568 45
  press 1
  for step in 0 1 2 3 4 5; do
    point $((560 - step * 40)) $((60 + step * 70))
    sleep 0.05
  done
  release 1
  sleep 0.5

  # Another window takes the focus, away from the game: the game stands still.
  open_blank 1380 20 200 100
  focus_blank
  sleep 0.3
  geometry
  snap
  convert "$WORK/s.png" -crop "1022x760+$CX+$CY" +repage "$WORK/screen.png" || fail "no crop"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  [ -s "$WORK/last.ppm" ] || fail "the game wrote no last frame"
  local differ
  differ=$(compare -metric AE "$WORK/screen.png" "$WORK/last.ppm" null: 2>&1)
  if [ "$differ" != 0 ]; then
    compare "$WORK/screen.png" "$WORK/last.ppm" "$WORK/difference.png" 2>/dev/null
    KEEP_WORK=1
    fail "$differ pixels on the screen differ from the game's last frame (see $WORK/difference.png)"
  fi
  note "partial: after play the screen equals the game's last frame, pixel for pixel"
}

# card_at SLOT: the middle of a card's place, "X Y".
card_at() { echo "$((50 + 120 * ($1 % 8) + 48)) $((300 + 120 * ($1 / 8) + 45))"; }

# focus_to FROM TO: takes the focus from place FROM to place TO in the screen's targets, with Tab
# or Shift+Tab, typed in one go: only a press needs a tick to see it.
focus_to() {
  local step typed=()
  if [ "$2" -ge "$1" ]; then
    for ((step = $1; step < $2; step++)); do typed+=(Tab); done
  else
    for ((step = $1; step > $2; step--)); do typed+=(shift+Tab); done
  fi
  [ ${#typed[@]} -eq 0 ] || xdotool key --delay 15 "${typed[@]}"
}

# The accessible mode (--pristupne): without it, keys do nothing. With it, the memory game is
# played to the empty table with keys alone (the deal known from the seed, the focus moved as a
# player who remembers every card would), the sorting game entered with keys, its first item taken
# and dropped into its container by keys, and its second taken and dropped by two clicks, with no
# button held in between.
case_access() {
  start_x 1600x1000
  fixtures "$WORK/game"
  local table lit
  table=$(colour 3)
  start_game "$WORK/game"
  point 700 100
  expect_shows 5 100 100 "$C0" "the first frame"
  keys Tab Return space Tab Tab Return 1 p
  sleep 0.3
  expect_shows 1 100 100 "$C0" "the menu after keys in the default game"
  snap
  [ "$(pixels 450 350 450 550)" = "$C0 $C0" ] || fail "a key lit a button in the default game"
  close_game

  local seed=4242 deal
  read -r -a deal <<<"$("$TOOL" deal $seed)"
  # The ticks three times as fast as the game's own, so that a whole memory game takes seconds.
  GAME_ARGS="--pristupne" start_game "$WORK/game" VORANKA_SEED=$seed VORANKA_TEST_INTERVAL=9
  point 700 100
  expect_shows 5 100 100 "$C0" "the first frame"
  keys Tab
  expect_shows 3 450 300 "$C2" "the memory button lit by the focus"
  keys Return
  expect_shows 3 20 20 "$table" "the memory table"

  # The cards left, in the targets' order, and the place of the focus among them.
  local left=(0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23) focus=0 a b i x y
  index_of() {
    local k
    for k in "${!left[@]}"; do [ "${left[$k]}" = "$1" ] && echo "$k" && return; done
  }
  while [ ${#left[@]} -gt 0 ]; do
    a=${left[0]}
    for b in "${left[@]:1}"; do [ "${deal[$b]}" = "${deal[$a]}" ] && break; done
    focus_to "$focus" "$(index_of "$a")"
    keys Return
    focus_to "$(index_of "$a")" "$(index_of "$b")"
    keys Return
    read -r x y <<<"$(card_at "$a")"
    sleep 0.9  # turning, the pause with both open, turning back: about 110 ticks
    expect_shows 8 "$x" "$y" "$table" "the pair of slots $a and $b gone"
    # The focus goes to the first card after the pair that is left, or the button after them.
    local after=${#left[@]}
    for i in "${!left[@]}"; do [ "${left[$i]}" -gt "$b" ] && { after=$i; break; }; done
    local rest=()
    for i in "${left[@]}"; do [ "$i" != "$a" ] && [ "$i" != "$b" ] && rest+=("$i"); done
    focus=$((after - 2))
    [ "$after" -eq ${#left[@]} ] && focus=${#rest[@]}
    left=("${rest[@]}")
  done
  expect_shows 3 500 480 "$(colour 19)" "the new-game button on the empty table"

  # To the sorting game: NOVÁ HRA has the focus, then SPÄŤ; the menu's second button; ŠTART. A new
  # screen's first target has the focus, lit as under the mouse.
  keys Tab Return
  expect_shows 3 20 20 "$C2" "back in the menu, its first button lit"
  keys Tab Return
  expect_shows 3 20 20 "$(colour 4)" "the sorting intro"
  keys Return
  expect_shows 3 20 20 "$(colour 20)" "the sorting game"
  local errors0
  snap
  errors0=$(count_colour 42 42 200 34 965032)

  # The first item (lane 2): the focus is on the first container, the item comes before it.
  local y=
  wait_lane2_item 20 15
  local item picture bin
  item=$(pixels 460 $((y + 50)))
  picture=$(picture_of "$item" 22 34)
  case $picture in
    29 | 30 | 31) bin=1 ;;
    22 | 23 | 24 | 25) bin=2 ;;
    32 | 33 | 34) bin=3 ;;
    *) bin=4 ;;
  esac
  keys shift+Tab Return
  keys "$bin"
  sleep 0.5
  snap
  [ "$(count_colour 42 42 200 34 965032)" = "$errors0" ] || fail "keys: the error line changed"
  [ "$(count_colour 10 228 1000 420 FA6464)" = 0 ] || fail "keys: a hint after the drop"

  # The second item (lane 3): a click takes it, the next click drops it on its container.
  local ground y3 t3
  ground=$(colour 20)
  poll 20 eval 't3=$(now_ms); snap; y3=$(top_row 575 "$ground"); [ -n "$y3" ] && [ "$y3" -gt 0 ] && [ "$y3" -lt 400 ]' ||
    fail "no second item in lane 3"
  item=$(pixels 575 $((y3 + 50)))
  picture=$(picture_of "$item" 22 34)
  local drop
  case $picture in
    29 | 30 | 31) drop="98 312" ;;
    22 | 23 | 24 | 25) drop="104 552" ;;
    32 | 33 | 34) drop="909 320" ;;
    *) drop="914 559" ;;
  esac
  # Where it has fallen to since, at 111 ticks a second.
  point 568 $((y3 + 40 + ($(now_ms) - t3) * 111 / 1000))
  click
  point 500 150
  expect_shows 2 500 150 "$item" "the item carried with no button held"
  read -r x y <<<"$drop"
  point "$x" "$y"
  click
  sleep 0.5
  snap
  [ "$(count_colour 42 42 200 34 965032)" = "$errors0" ] || fail "clicks: the error line changed"
  [ "$(count_colour 10 228 1000 420 FA6464)" = 0 ] || fail "clicks: a hint after the drop"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "access: keys do nothing by default; with --pristupne the memory game cleared and an item sorted with keys alone, another with two clicks"
}

# A finger's and a pen's taps on Windows, which sends the mouse messages it makes of a tap in one
# burst once the finger lifts, marked as a pen's or a finger's in their extra information: each
# tap acts, kept for the tick after it. The same burst from the mouse is a click between two
# ticks, lost as it always was. A finger held on a falling item drags it into its container. The
# window turns off press and hold, which would make a held finger a right click, and flicks.
case_touch() {
  start_x 1600x1000
  fixtures "$WORK/game"
  start_game "$WORK/game"
  local gestures
  gestures=$(probe gestures)
  [ "$gestures" = 0x10001 ] || fail "the window's answer to the gesture query: $gestures"
  expect_shows 5 100 100 "$C0" "the first frame"

  # tap_on DEVICE X Y: a tap's burst at the client position (X, Y).
  tap_on() { probe tap $((CX + $2)) $((CY + $3)) "$1" || fail "no $1 tap sent"; }
  tap_on mouse 500 300
  expect_shows 3 100 100 "$C2" "the memory button lit by the mouse's burst"
  sleep 0.5
  expect_shows 1 20 20 "$C2" "a mouse click in one burst is lost"

  local table back face
  table=$(colour 3)
  back=$(colour 18)
  tap_on touch 500 300
  expect_shows 3 20 20 "$table" "a finger's tap on the memory button"
  expect_shows 1 98 345 "$back" "the first card face down"
  tap_on pen 98 345
  poll 3 eval 'snap; face=$(pixels 98 345); [ -n "$(picture_of "$face" 6 17)" ]' ||
    fail "a pen's tap did not turn the first card: $(pixels 98 345)"
  tap_on touch 60 720
  expect_shows 3 20 20 "$C0" "a finger's tap on the back button"
  tap_on pen 500 550
  expect_shows 3 20 20 "$(colour 4)" "a pen's tap on the sorting button"
  tap_on touch 500 720
  expect_shows 3 20 20 "$(colour 20)" "a finger's tap on the start button"

  # A finger held on the first item of lane 2 and moved onto its container: taken a good way
  # down the item, which falls on while Wine starts the probe.
  local ground y=
  ground=$(colour 20)
  wait_lane2_item 20 10
  local t=$(now_ms) item picture
  item=$(pixels 460 $((y + 50)))
  picture=$(picture_of "$item" 22 34)
  [ -n "$picture" ] || fail "the item's colour $item is no item picture's"
  local dropX dropY hintX hintY
  read -r dropX dropY hintX hintY <<<"$(container_of "$picture")"
  snap
  local errors0
  errors0=$(count_colour 42 42 200 34 965032)
  local now_y=$((y + ($(now_ms) - t) * 37 / 1000))
  probe drag $((CX + 453)) $((CY + now_y + 90)) $((CX + dropX)) $((CY + dropY)) touch ||
    fail "no drag sent"
  sleep 0.3
  snap
  [ -z "$(top_row 460 "$ground")" ] || fail "the item is still in lane 2: the finger did not take it"
  [ "$(count_colour "$hintX" "$hintY" 160 36 FA6464)" = 0 ] || fail "a hint after the finger's drop"
  [ "$(count_colour 42 42 200 34 965032)" = "$errors0" ] || fail "an error after the finger's drop"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  note "touch: finger and pen taps in one burst act, the mouse's is lost; a finger dragged picture $picture into its container"
}

# Started from another folder than its own (a shortcut with an empty "Start in", a batch file on a
# network share): where that folder has no obr, the program reads the pictures beside itself, and
# an error names that folder; a folder with an obr of its own still comes first.
case_elsewhere() {
  start_x 1600x1000
  local program="$WORK/Školské hry"
  mkdir -p "$program" "$WORK/elsewhere"
  cp "$VORANKA" "$program/"
  [ -d "$(dirname "$VORANKA")/fonts" ] && cp -r "$(dirname "$VORANKA")/fonts" "$program/"
  fixtures "$program"
  VORANKA="$program/voranka.exe"

  start_game "$WORK/elsewhere"
  expect_shows 5 100 100 "$C0" "the menu, from the pictures beside the program"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  [ -s "$WORK/game.err" ] && fail "the game wrote to stderr: $(errors)"

  # The working directory's own obr, with a broken picture, comes first.
  fixtures "$WORK/own"
  echo "not a bitmap" >"$WORK/own/obr/5.bmp"
  NO_FOCUS=1 start_game "$WORK/own"
  poll 10 eval '[ -n "$(named Error)" ]' || fail "no error box for the working directory's picture"
  errors | grep -qx 'Bitmap image is not valid' || fail "not the working directory's picture: $(errors)"
  ends_cleanly wmclose "the error box"

  # A picture missing beside the program: the error names it with the program's folder, as
  # Windows names it (Wine's drive Z: is the root of the build machine).
  rm "$program/$(picture_name 7 | tr '\\' /)"
  NO_FOCUS=1 start_game "$WORK/elsewhere"
  poll 10 eval '[ -n "$(named Error)" ]' || fail "no error box for the program's picture"
  local shown
  shown="Cannot open file Z:$(tr / '\\' <<<"$program")\\$(picture_name 7)"
  errors | grep -qxF "$shown" || fail "the error does not name the folder: $(errors), not $shown"
  ends_cleanly wmclose "the error box"
  note "elsewhere: pictures read beside the program, the working directory's first, the folder named in the error"
}

# prefix_state: what Wine's prefix holds, once Wine has saved it: its registry and every file and
# folder under drive_c (f or d) with its size and time. Left out is what Wine itself renews in
# every session, the same for any program: the times it stamps on keys, its list of the host's
# fonts and its display driver's keys, the monitors' among them (their size is the display's that
# Wine last ran on).
prefix_state() {
  "$(dirname "$VORANKA_WINE")/wineserver" -w
  local file
  for file in "$WINEPREFIX"/*.reg; do
    echo "== $(basename "$file")"
    awk '/^\[/ { skip = /Fonts|Control\\\\Class\\\\|Control\\\\Video|DEVICEMAP\\\\VIDEO|Enum\\\\DISPLAY\\\\/ }
         !skip && !/^#time=/ { sub(/\] [0-9]+$/, "]"); print }' "$file"
  done
  (cd "$WINEPREFIX" && find drive_c -printf '%y %p %s %T@\n' | LC_ALL=C sort)
}

# shows_picture FILE: a fresh snap shows the picture FILE in the client area, pixel for pixel.
shows_picture() {
  snap
  convert "$WORK/s.png" -crop "${CW}x${CH}+${CX}+${CY}" +repage "$WORK/client.png"
  [ "$(compare -metric AE "$WORK/client.png" "$1" null: 2>&1)" = 0 ]
}

# The portable zip (VORANKA_ZIP) unpacked into a folder whose path has Slovak letters and started
# from there, as a teacher does it: the menu shows and the game plays, and nothing is written
# anywhere, neither in the folder nor in the registry or on drive C:.
case_portable() {
  start_x 1600x1000
  local folder="$WORK/Školské hry/VORANKA"
  mkdir -p "$folder"
  unzip -q "$VORANKA_ZIP" -d "$folder" || fail "cannot unpack $VORANKA_ZIP"
  VORANKA="$folder/voranka.exe"
  # Wine's own first start in this prefix is over before the game's is measured.
  "$VORANKA_WINE" "$VORANKA_PROBE" looks >/dev/null 2>&1
  local prefix_before folder_before
  prefix_before=$(prefix_state)
  folder_before=$(cd "$folder" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)

  start_game "$folder"
  # The menu: its background is the picture of obr\0.bmp, pixel for pixel.
  point 100 100
  poll 5 shows_picture "$folder/obr/0.bmp" || fail "the menu does not show"
  # The memory game: the table's corner is the picture of obr\3.bmp.
  point 500 300
  click
  local corner
  corner=$(convert "$folder/obr/3.bmp" -format '%[hex:p{20,20}]' info:)
  expect_shows 3 20 20 "$corner" "the memory game"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  [ -s "$WORK/game.err" ] && fail "the game wrote to stderr: $(errors)"

  [ "$(cd "$folder" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)" = "$folder_before" ] ||
    fail "the game wrote in its folder"
  local prefix_after
  prefix_after=$(prefix_state)
  if [ "$prefix_after" != "$prefix_before" ]; then
    diff <(echo "$prefix_before") <(echo "$prefix_after") >&2
    fail "the game's run changed Wine's registry or drive C:"
  fi

  # The command file beside the program starts it in the accessible mode, from its own folder:
  # Tab lights the first button, as the mouse over it would.
  (cd "$WORK" && "$VORANKA_WINE" cmd /c "$(winepath_of "$folder")\\VORANKA - pristupny rezim.cmd") \
    >"$WORK/cmd.out" 2>&1
  poll 20 find_window || fail "the command file started no game"
  poll 5 settled || fail "the window did not settle"
  client_inside_frame
  geometry
  xdotool windowactivate "$WIN" 2>/dev/null
  poll 5 focused || fail "the window did not get the focus"
  point 700 100
  poll 5 shows_picture "$folder/obr/0.bmp" || fail "the menu does not show in the accessible mode"
  local lit
  lit=$(convert "$folder/obr/2.bmp" -format '%[hex:p{515,345}]' info:)
  keys Tab
  expect_shows 3 515 345 "$lit" "the memory button lit by Tab"
  "$TOOL" close "$WIN"
  poll 10 eval '[ -z "$(named VORANKA)" ]' || fail "the game started by the command file did not end"
  note "portable: unpacked into '$folder', the menu shown, nothing written anywhere; the command file starts the accessible mode"
}

# installed_state: prefix_state less what installing and removing any package changes: the times
# of folders whose entries came and went, Windows Installer's own folder of cached packages, and
# its own keys that hold every product's entries (left empty once the last product is gone).
installed_state() {
  prefix_state | sed -E 's/^(d .*) [0-9]+ [0-9.]+$/\1/' | awk '
    held != "" { if ($0 == "") { held = ""; next } print held; held = "" }
    /^\[Software\\\\Classes\\\\Installer\\\\(Features|Products|UpgradeCodes)\]$/ ||
    /^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Installer\\\\(UpgradeCodes|UserData\\\\S-1-5-18\\\\(Components|Products))\]$/ {
      held = $0; next }
    $0 != "d drive_c/windows/Installer" { print }'
}

# msiexec ARGUMENTS...: Windows Installer under Wine, its words kept in $WORK/msiexec.out. Its exit
# code reaches Linux cut to 8 bits: Windows' 1603 (the install failed) is 67.
msiexec() { "$VORANKA_WINE" msiexec "$@" >>"$WORK/msiexec.out" 2>&1; }

# apps_entries: Apps & features' entries that name VORANKA, each as its name, version and maker.
apps_entries() {
  "$VORANKA_WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk -F '    ' '
      function entry() { if (name == "VORANKA") print name " " version " " maker; name = version = maker = "" }
      /^HKEY/ { entry() }
      $2 == "DisplayName" { name = $4 }
      $2 == "DisplayVersion" { version = $4 }
      $2 == "Publisher" { maker = $4 }
      END { entry() }'
}

# shortcut FILE: what a shell link holds, a line each: its target's path, its working folder, its
# arguments and its icon (an empty line for what it has not).
shortcut() {
  python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
at = 76
if flags & 0x1:  # the target as shell items
    at += 2 + struct.unpack_from("<H", data, at)[0]
target = ""
if flags & 0x2:  # where the target lies, with its local path
    base = at + struct.unpack_from("<I", data, at + 16)[0]
    target = data[base:data.index(b"\0", base)].decode("latin-1")
    at += struct.unpack_from("<I", data, at)[0]
strings = {}
for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        strings[name] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le")
        at += 2 + 2 * count
print(target)
for name in ("folder", "arguments", "icon"):
    print(strings.get(name, ""))' "$1"
}

# starts_game LINK ARGUMENTS: the shortcut starts voranka.exe in Program Files\VORANKA, in that
# folder, with those arguments, and shows the game's icon.
starts_game() {
  [ -f "$1" ] || fail "no shortcut $1"
  local lines
  mapfile -t lines < <(shortcut "$1")
  [ "${lines[0]}|${lines[1]}|${lines[2]}" = "C:\\Program Files\\VORANKA\\voranka.exe|C:\\Program Files\\VORANKA\\|$2" ] ||
    fail "$(basename "$1") holds: ${lines[*]}"
  # The icon's path on drive C:, in the prefix (without a Wine start for winepath).
  local icon=${lines[3]#C:\\}
  cmp -s "$WINEPREFIX/drive_c/${icon//\\//}" "$(dirname "$VORANKA")/platform/win32/voranka.ico" ||
    fail "$(basename "$1") has not the game's icon: ${lines[3]}"
}

# unchanged_since STATE WHAT: the prefix is as installed_state found it before.
unchanged_since() {
  local now
  now=$(installed_state)
  if [ "$now" != "$1" ]; then
    diff <(echo "$1") <(echo "$now") >&2
    fail "$2 left the prefix changed"
  fi
}

# The Windows Installer package (VORANKA_MSI) as a school's IT deploys it, in a copy of Wine's
# prefix: installed silently, it puts the zip's files (VORANKA_ZIP) into Program Files\VORANKA,
# three entries into the Start menu and one into Apps & features, and a desktop icon only with
# PLOCHA=1; the program, started by the entry's target from another folder, shows the menu and
# writes nothing to its folder. An older package (VORANKA_MSI_OLD, with a file of its own and
# another CITAJMA.txt) is refused over it and upgraded in place by it, its desktop icon kept; each
# uninstall leaves the prefix as it was. Wine puts a package's Start menu and desktop entries into
# the user's folders even where the package is installed for all users (its msi says so in a
# FIXME); Windows puts them into those of all users.
case_msi() {
  start_x 1600x1000
  cp -a "$WINEPREFIX" "$WORK/prefix" || fail "cannot copy Wine's prefix"
  export WINEPREFIX=$WORK/prefix
  local home="$WINEPREFIX/drive_c/users/$(id -un)" folder="$WINEPREFIX/drive_c/Program Files/VORANKA"
  local menu="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" desktop="$home/Desktop"
  local version old_version new old
  version=$(msiinfo export "$VORANKA_MSI" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductVersion" { print $2 }')
  old_version=$(msiinfo export "$VORANKA_MSI_OLD" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductVersion" { print $2 }')
  unzip -q "$VORANKA_ZIP" -d "$WORK/zip" || fail "cannot unpack $VORANKA_ZIP"
  # Wine's first start in the prefix's new place is over before the prefix is looked at. Its
  # drive Z: is the root of the build machine.
  new=$(winepath_of "$VORANKA_MSI")
  old=Z:${VORANKA_MSI_OLD//\//\\}
  local before
  before=$(installed_state)

  msiexec /i "$new" /qn || fail "msiexec /i $new /qn exited with $?"
  diff -r "$WORK/zip" "$folder" >&2 || fail "Program Files\\VORANKA does not hold the zip's files"
  starts_game "$menu/VORANKA.lnk" ""
  starts_game "$menu/VORANKA – s hlasom.lnk" --hlas
  starts_game "$menu/VORANKA – Prístupný režim.lnk" "--pristupne --hlas"
  # Wine's Desktop may be the user's home folder itself, which holds other files: only shortcuts
  # count.
  [ -z "$(cd "$desktop" && ls -- *.lnk 2>/dev/null)" ] ||
    fail "without PLOCHA=1 the desktop holds: $(cd "$desktop" && ls -- *.lnk)"
  [ "$(apps_entries)" = "VORANKA $version The VORANKA developers" ] ||
    fail "Apps & features lists: $(apps_entries)"

  # Started by the entry's target from another folder, as a click on it does.
  local target folder_before
  target=$(shortcut "$menu/VORANKA.lnk" | head -n1)
  folder_before=$(cd "$folder" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)
  mkdir -p "$WORK/elsewhere"
  VORANKA=$target start_game "$WORK/elsewhere"
  point 100 100
  poll 5 shows_picture "$folder/obr/0.bmp" || fail "the installed game does not show its menu"
  close_game
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
  [ -s "$WORK/game.err" ] && fail "the game wrote to stderr: $(errors)"
  [ "$(cd "$folder" && find . -printf '%p %s %T@\n' | LC_ALL=C sort)" = "$folder_before" ] ||
    fail "the game wrote in Program Files\\VORANKA"

  local rc=0
  msiexec /i "$old" /qn || rc=$?
  [ "$rc" = 67 ] || fail "the older package over the newer one: exit code $rc, not 1603 (67)"
  [ "$(apps_entries)" = "VORANKA $version The VORANKA developers" ] ||
    fail "after the older package, Apps & features lists: $(apps_entries)"
  msiexec /x "$new" /qn || fail "msiexec /x $new /qn exited with $?"
  unchanged_since "$before" "the uninstall"

  msiexec /i "$old" /qn PLOCHA=1 || fail "msiexec /i $old /qn PLOCHA=1 exited with $?"
  starts_game "$desktop/VORANKA.lnk" ""
  [ "$(apps_entries)" = "VORANKA $old_version The VORANKA developers" ] ||
    fail "Apps & features lists: $(apps_entries)"
  msiexec /i "$new" /qn || fail "the upgrade exited with $?"
  [ "$(apps_entries)" = "VORANKA $version The VORANKA developers" ] ||
    fail "after the upgrade, Apps & features lists: $(apps_entries)"
  diff -r "$WORK/zip" "$folder" >&2 || fail "after the upgrade Program Files\\VORANKA holds other files than the new ones"
  starts_game "$desktop/VORANKA.lnk" ""
  msiexec /x "$new" /qn || fail "msiexec /x $new /qn after the upgrade exited with $?"
  unchanged_since "$before" "the uninstall after the upgrade"
  note "msi: $version installed into Program Files\\VORANKA with its entries, started from the Start menu's; $old_version refused over it, then upgraded in place with its desktop icon kept; each uninstall left nothing"
}

# With no display to reach, the program says so and ends: it never runs without a window.
case_nodisplay() {
  mkdir -p "$WORK/game" "$WORK/runtime"
  local rc=0 said
  said=$(cd "$WORK/game" && env -u WAYLAND_DISPLAY DISPLAY=:65000 XDG_RUNTIME_DIR="$WORK/runtime" \
    timeout 20 "$VORANKA" 2>&1) || rc=$?
  [ "$rc" = 1 ] || fail "exit code $rc without a display (124: still running after 20 s): $said"
  grep -q '^voranka: Cannot open the window' <<<"$said" || fail "no word of the window: $said"
  note "nodisplay: exit code 1 and the words: $(grep '^voranka:' <<<"$said")"
}

"case_$CASE"
