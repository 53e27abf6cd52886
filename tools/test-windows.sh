#!/usr/bin/env bash
# The Windows version's test stage, run by ./test after the desktop build: cross-builds voranka.exe
# and the unit tests with mingw-w64 into build-win/, puts the portable zip together, checks what
# the program imports and carries, then runs under Wine the unit tests and the real-window tests
# against voranka.exe, each on its own Xvfb, the last of them with the zip unpacked into a folder
# whose path has Slovak letters. Wine runs in a prefix of its own, build-win/wine, made once.
#   tools/test-windows.sh NATIVE_BUILD   (the desktop build: its picture generator, window tool)
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath "${1:-build}")
source tools/setup.sh
source tools/windows.sh
voranka_ensure_packages "${VORANKA_BUILD_PACKAGES[@]}" "${VORANKA_WINDOWS_PACKAGES[@]}" \
  "${VORANKA_WINDOW_PACKAGES[@]}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

echo "== Windows build"
zip=$PWD/dist/voranka-$(voranka_version)-windows-x64.zip
voranka_windows_build build-win "$native" -DVORANKA_WERROR=ON -DVORANKA_TESTS=ON \
  -DVORANKA_ZIP="$zip"
voranka_make_pictures "$native"
voranka_windows_zip build-win "$zip"

echo "== The program: what it imports, its icon and its version"
exe=build-win/voranka.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -qE '^Magic\s+020b' <<<"$headers" || fail "$exe is no 64-bit program"
grep -qE '^Subsystem\s+00000002' <<<"$headers" || fail "$exe is no windowed program"
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]')
for dll in $imports; do
  case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | WINMM.DLL | MSVCRT.DLL) ;;
    *) fail "$exe imports $dll, which not every Windows has" ;;
  esac
done
work=$(mktemp -d /tmp/voranka-exe.XXXXXX)
trap 'rm -rf "$work"' EXIT
wrestool -x --type=group_icon -o "$work/icon.ico" "$exe" || fail "$exe carries no icon"
sizes=$(identify -format '%w ' "$work/icon.ico" 2>/dev/null)
[ "$sizes" = "16 20 24 32 40 48 64 256 " ] || fail "the program's icon has the sizes: $sizes"
wrestool -x --raw --type=version "$exe" >"$work/version" || fail "$exe carries no version information"
# Each string of the version information as NAME=VALUE.
strings=$(python3 -c '
import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
for name, value in re.findall(r"([A-Za-z]+)\x00+([^\x00]+)", text):
    print(name + "=" + value)' "$work/version")
for field in "ProductName=VORANKA" "ProductVersion=$(voranka_version)" \
  "FileVersion=$(voranka_version)" "FileDescription=VORANKA – hra pre deti o triedení odpadu"; do
  grep -qxF "$field" <<<"$strings" || fail "the version information lacks $field: $strings"
done
[ -n "$(wrestool -l --type=24 "$exe")" ] || fail "$exe carries no manifest"
echo "voranka.exe: imports only $(echo $imports), icon of ${sizes% }px, version $(voranka_version)"

echo "== The zip: what it holds"
unzip -q "$zip" -d "$work/zip"
expected=$( (echo voranka.exe CITAJMA.txt fonts/tahomabd.ttf fonts/LICENCIA.txt fonts/LGPL-2.1.txt \
  licencie/VORANKA.txt licencie/gcc-runtime.txt licencie/GPL-3.txt licencie/mingw-w64.txt \
  licencie/noto-color-emoji.txt licencie/stb_truetype.txt | tr ' ' '\n'
  echo 'VORANKA - pristupny rezim.cmd'
  seq -f 'obr/%g.bmp' 0 21
  seq -f 'obr/v%g.bmp' 1 13) | LC_ALL=C sort)
held=$(cd "$work/zip" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$held" = "$expected" ] || fail "the zip holds: $(echo $held)"
cmp -s "$work/zip/voranka.exe" "$exe" || fail "the zip's voranka.exe is not the one built"
for picture in "$work"/zip/obr/*.bmp; do
  cmp -s "$picture" "obr/$(basename "$picture")" || fail "the zip's $(basename "$picture") differs from obr/"
done
cmp -s "$work/zip/fonts/tahomabd.ttf" /usr/share/wine/fonts/tahomabd.ttf || fail "the zip's font is not Wine's Tahoma Bold"
# Every text file for Notepad: UTF-8 with a byte-order mark, each line ended by CR LF.
for text in "$work"/zip/*.txt "$work"/zip/*/*.txt; do
  [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$(basename "$text") has no byte-order mark"
  [ "$(grep -c $'\r$' "$text")" = "$(wc -l <"$text")" ] || fail "$(basename "$text") has lines without CR LF"
  iconv -f UTF-8 -t UTF-8 "$text" >/dev/null || fail "$(basename "$text") is not UTF-8"
done
grep -q 'SmartScreen' "$work/zip/CITAJMA.txt" && grep -q 'Školské hry' "$work/zip/CITAJMA.txt" ||
  fail "CITAJMA.txt lacks its Slovak text"
grep -q 'Prístupný režim' "$work/zip/CITAJMA.txt" || fail "CITAJMA.txt does not tell of the accessible mode"
# The command file: each line ended by CR LF, as cmd.exe reads it, and the switch it starts with.
cmd="$work/zip/VORANKA - pristupny rezim.cmd"
[ "$(grep -c $'\r$' "$cmd")" = "$(wc -l <"$cmd")" ] || fail "the command file has lines without CR LF"
grep -q '^start "" voranka.exe --pristupne' "$cmd" || fail "the command file does not start the accessible mode"
echo "the zip: $(echo "$held" | wc -l) files, $(du -k "$zip" | cut -f1) KiB"

echo "== Unit tests and real-window tests under Wine"
voranka_wine_prefix build-win/wine
# A test that fails runs once more, and the stage fails only if it fails again: under Wine on a
# loaded machine a program's window has once been found by X but not yet by a second Wine
# program asking for it, and once not shown within 20 s; a fault of the game fails both runs.
(cd build-win && ctest --output-on-failure -j1 --repeat until-pass:2)
