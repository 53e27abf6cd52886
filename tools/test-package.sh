#!/usr/bin/env bash
# The Debian package as a school's computer meets it: built into dist/, linted, its desktop entry
# and store metadata validated, its pictures and the voice's recordings held byte for byte against
# those the desktop build's generators make into obr/ and hlas/, installed on this machine, started
# from its menu entry's command and its voice's under a private X display until the menu shows,
# then purged, with no file of it left behind.
# Needs root (or sudo) for installing. What the run installs it purges again, also on failure:
# the package and every package apt installed beside it. The tools the run needs (the build's and
# the linter's packages, Xvfb and the like) stay installed; a voranka installed before the run is
# purged at the start and not put back. The package stays in dist/, its build in build-package/.
set -u
cd "$(dirname "$0")/.."
ROOT=$PWD
source tools/setup.sh
source tests/window/lib.sh
rmdir "$WORK" && WORK=$(mktemp -d /tmp/voranka-package.XXXXXX)  # a name of its own
voranka_ensure_packages "${VORANKA_WINDOW_PACKAGES[@]}" "${VORANKA_PACKAGE_PACKAGES[@]}"

PACKAGE=voranka
ENTRY=/usr/share/applications/sk.voranka.Voranka.desktop
DATA=/usr/share/games/voranka
INSTALLED_BY_US=
BROUGHT_IN=

apt_get() {
  voranka_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Purges the package and the packages its installation brought in.
remove_all() {
  [ -n "$INSTALLED_BY_US" ] || return 0
  INSTALLED_BY_US=
  apt_get purge "$PACKAGE" $BROUGHT_IN >"$WORK/purge.log" 2>&1
}
trap 'remove_all; cleanup' EXIT

# --- Build
note "package: building"
tools/package.sh >"$WORK/build.log" 2>&1 || { tail -n 40 "$WORK/build.log" >&2; fail "the build failed"; }
VERSION=$(voranka_version)
DEB=dist/${PACKAGE}_${VERSION}_amd64.deb
[ -f "$DEB" ] || fail "no $DEB: $(ls dist)"

# --- Lint: no error and no warning, for the binary package and the source
lintian --fail-on error,warning build-package/*.changes build-package/*.dsc >"$WORK/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root' "$WORK/lintian.log")"
grep -q '^[EW]:' "$WORK/lintian.log" && fail "lintian: $(grep '^[EW]:' "$WORK/lintian.log")"
# An override stands only under a comment that gives its reason: a '#' line with words on it.
for overrides in debian/*lintian-overrides debian/source/lintian-overrides; do
  [ -f "$overrides" ] || continue
  unexplained=$(awk '/^#/ { if (/^#[[:space:]#]*[^[:space:]#]/) reason = 1; next }
                     NF && !reason { print } { reason = 0 }' "$overrides")
  [ -z "$unexplained" ] || fail "$overrides: an override without its reason: $unexplained"
done

# --- Contents
FILES=$WORK/contents
dpkg-deb -x "$DEB" "$FILES"
for path in usr/games/voranka usr/share/doc/voranka/copyright usr/share/man/man6/voranka.6.gz \
  "${ENTRY#/}" usr/share/metainfo/sk.voranka.Voranka.metainfo.xml; do
  [ -f "$FILES/$path" ] || fail "the package lacks /$path"
done
[ -x "$FILES/usr/games/voranka" ] || fail "/usr/games/voranka is not executable"
expected_pictures=$( (seq -f '%g.bmp' 0 21; seq -f 'v%g.bmp' 1 13) | sort)
[ "$(ls "$FILES$DATA/obr" | sort)" = "$expected_pictures" ] ||
  fail "the pictures in $DATA/obr are: $(ls "$FILES$DATA/obr" | tr '\n' ' ')"
# The generator draws the same bytes on every run: the package's pictures are those of obr/, which
# the desktop build's generator draws (again, where it is newer than they are).
voranka_make_pictures build
[ -f obr/.complete ] || fail "no pictures in obr/ to hold the package's against: ./run or ./test draws them"
differing=
for picture in $expected_pictures; do
  cmp -s "$FILES$DATA/obr/$picture" "obr/$picture" || differing+=" $picture"
done
[ -z "$differing" ] || fail "the package's pictures differ from those in obr/:$differing"
# The voice's recordings: every line the game can say, the same bytes as those the voice's
# generator records into hlas/ (again, where it is newer than they are).
voranka_make_voice build
[ -f hlas/.complete ] || fail "no clips in hlas/ to hold the package's against: ./run or ./test records them"
[ "$(ls "$FILES$DATA/hlas" 2>/dev/null | sort)" = "$(cd hlas && ls -- *.ogg | sort)" ] ||
  fail "the clips in $DATA/hlas are: $(ls "$FILES$DATA/hlas" 2>/dev/null | tr '\n' ' ')"
for clip in hlas/*.ogg; do
  cmp -s "$FILES$DATA/$clip" "$clip" || differing+=" $clip"
done
[ -z "$differing" ] || fail "the package's clips differ from those in hlas/:$differing"
for size in 48 64 128 256 512; do
  icon=$FILES/usr/share/icons/hicolor/${size}x${size}/apps/voranka.png
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
    fail "no ${size} px icon in the hicolor theme"
done

desktop-file-validate "$FILES$ENTRY" >"$WORK/desktop.log" 2>&1 ||
  fail "desktop entry: $(cat "$WORK/desktop.log")"
for line in 'Name=VORANKA' 'Categories=Game;Education;KidsGame;' 'Icon=voranka' 'Actions=hlas;pristupne;' \
  "Exec=/usr/games/voranka --hlas" "Exec=/usr/games/voranka --pristupne --hlas"; do
  grep -qx "$line" "$FILES$ENTRY" || fail "the desktop entry lacks $line"
done
grep -q '^Comment=.' "$FILES$ENTRY" && grep -q '^Comment\[sk\]=.' "$FILES$ENTRY" ||
  fail "the desktop entry lacks an English or a Slovak comment"

METAINFO=$FILES/usr/share/metainfo/sk.voranka.Voranka.metainfo.xml
appstreamcli validate --no-net "$METAINFO" >"$WORK/metainfo.log" 2>&1 ||
  fail "metainfo: $(cat "$WORK/metainfo.log")"
for pattern in '<p xml:lang="sk">' '<screenshot type="default">' '<content_rating type="oars-1.1"' \
  '<launchable type="desktop-id">sk.voranka.Voranka.desktop<'; do
  grep -q "$pattern" "$METAINFO" || fail "the metainfo lacks $pattern"
done

for licence in Expat OFL-1.1 LGPL-2.1+ Bitstream-Vera; do
  grep -qx "License: $licence" "$FILES/usr/share/doc/voranka/copyright" ||
    fail "debian/copyright names no $licence"
done
depends=$(dpkg-deb -f "$DEB" Depends)
for dependency in libsdl2-2.0-0 libfontconfig1; do
  [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
# Tahoma, the face of the game's texts and of its pictures' labels, must come with it, not be
# an alternative that a desktop's DejaVu already meets.
sed 's/, */\n/g' <<<"$depends" | grep -qx 'fonts-wine' || fail "fonts-wine is not a plain dependency: $depends"
note "package: built, linted, desktop entry and metainfo valid"

# --- Install
if installed "$PACKAGE"; then apt_get purge "$PACKAGE" >/dev/null 2>&1 || fail "cannot purge an old $PACKAGE"; fi
# What apt adds beside the package (nothing where ./test has installed the build's packages).
BROUGHT_IN=$(apt-get -s install "$ROOT/$DEB" 2>/dev/null | awk '$1 == "Inst" && $2 != "'$PACKAGE'" { print $2 }')
INSTALLED_BY_US=1
apt_get install "$ROOT/$DEB" >"$WORK/install.log" 2>&1 || fail "install: $(cat "$WORK/install.log")"
installed "$PACKAGE" || fail "the package is not installed"
dpkg-query -L "$PACKAGE" >"$WORK/owned"

# --- Start it from the desktop entry's command, in a folder of no meaning to it
# SDL is sent to ALSA for its sound, as on a machine without a sound server: ALSA writes lines of
# noise on a machine without a sound card (as this one may be), which the game keeps off stderr.
exec_line=$(sed -n 's/^Exec=//p' "$ENTRY" | head -n1)
read -r -a command <<<"${exec_line//%[a-zA-Z]/}"
[ ${#command[@]} -gt 0 ] || fail "no Exec line in $ENTRY"
start_x 1600x1000
mkdir -p "$WORK/elsewhere"

# same_as PICTURE...: the client area shows exactly those installed pictures, each drawn at (0, 0)
# over the ones before it (a lit menu picture covers only the top left of the menu).
same_as() {
  snap
  convert "$WORK/s.png" -crop "${CW}x${CH}+${CX}+${CY}" +repage "$WORK/client.png"
  local pictures=() name
  for name in "$@"; do pictures+=("$DATA/obr/$name"); done
  convert "${pictures[@]}" -flatten "$WORK/expected.png"
  [ "$(compare -metric AE "$WORK/client.png" "$WORK/expected.png" null: 2>&1)" = 0 ]
}

# play_menu LINE WHAT: starts the command LINE in a folder of its own, finds its window at the
# frame's size with the menu on it, lights the memory button, ends it with SIGTERM and holds it to
# a clean exit and nothing on stderr (WHAT: how the failures name the run).
play_menu() {
  local line=$1 what=$2 command rc
  read -r -a command <<<"$line"
  (cd "$WORK/elsewhere" && exec env SDL_AUDIODRIVER=alsa "${command[@]}") >"$WORK/game.out" 2>"$WORK/game.err" &
  GAME_PID=$!
  poll 10 find_window || fail "no window titled VORANKA from '$line'"
  poll 5 settled || fail "the window did not settle"
  xdotool windowactivate "$WIN" 2>/dev/null
  poll 5 focused || fail "the window did not get the focus"
  geometry
  [ "$CW x $CH" = "1022 x 760" ] || fail "client area $CW x $CH"
  point 100 100
  poll 5 same_as 0.bmp || fail "the menu is not on the screen$what"
  point 500 300
  poll 5 same_as 0.bmp 2.bmp || fail "the memory button does not light up$what"
  sleep 1  # long enough for the button's name to be said, with the voice
  kill -TERM "$GAME_PID"
  poll 5 game_gone || fail "the game did not end on SIGTERM"
  wait "$GAME_PID"
  rc=$?
  GAME_PID=
  [ "$rc" = 0 ] || fail "exit code $rc$what"
  [ -s "$WORK/game.err" ] && fail "the game wrote to stderr$what: $(head -n 5 "$WORK/game.err")"
  return 0
}

play_menu "${exec_line//%[a-zA-Z]/}" ""
[ -s "$WORK/game.out" ] && fail "the game wrote to stdout: $(cat "$WORK/game.out")"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into its starting folder"
note "package: installed, started from '$exec_line', menu shown, nothing printed"

# --- The desktop entry's voice: the installed program finds its recordings beside its pictures,
# so that the memory button's name is said with nothing missing on stderr.
voice_line=$(sed -n 's/^Exec=\(.*--hlas\)$/\1/p' "$ENTRY" | head -n1)
play_menu "$voice_line" " with the voice"
note "package: started from '$voice_line', the memory button's name said from the installed clips"

# --- The program the launcher starts, in a folder without pictures: with the sound drivers'
# noise kept off stderr as before, its own error still gets there.
program=$(sed -n "s/^exec '\([^']*\)'.*/\1/p" "${command[0]}")
[ -n "$program" ] && [ -x "$program" ] || fail "no program named in the launcher ${command[0]}"
mkdir -p "$WORK/nopictures"
(cd "$WORK/nopictures" && exec env SDL_AUDIODRIVER=alsa "$program") >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
poll 10 grep -q 'Cannot open file' "$WORK/game.err" || fail "no error on stderr without the pictures"
kill -TERM "$GAME_PID"
poll 5 game_gone || fail "the game did not end on SIGTERM with its error box open"
wait "$GAME_PID"
GAME_PID=
[ "$(cat "$WORK/game.err")" = "Cannot open file obr/0.bmp" ] ||
  fail "stderr without the pictures: $(head -n 5 "$WORK/game.err")"
note "package: without its pictures, the program's error and nothing else reached stderr"

# --- Purge: no file of it left; a folder left must belong to another package
remove_all
installed "$PACKAGE" && fail "the package is still installed"
status=$(dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null)
[ -z "$status" ] || [[ $status == *not-installed ]] || fail "after the purge, $PACKAGE is: $status"
left=
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    dpkg-query -S "$path" >/dev/null 2>&1 || left+=" $path"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=" $path"
  fi
done <"$WORK/owned"
[ -z "$left" ] || fail "left after the purge:$left"
note "package: purged, nothing left"
