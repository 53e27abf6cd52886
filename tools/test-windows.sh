#!/usr/bin/env bash
# The Windows version's test stage, run by ./test after the desktop build: cross-builds voranka.exe
# and the unit tests with mingw-w64 into build-win/, puts the portable zip and the Windows
# Installer package together, checks what the program imports and carries and reads the package's
# tables, then runs under Wine the unit tests and the real-window tests against voranka.exe, each
# on its own Xvfb, the last of them with the zip unpacked into a folder whose path has Slovak
# letters and with the package installed, upgraded and removed by msiexec. Wine runs in a prefix of
# its own, build-win/wine, made once.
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
version=$(voranka_version)
zip=$PWD/dist/voranka-$version-windows-x64.zip
msi=$PWD/dist/voranka-$version-x64.msi
old_version=$VORANKA_OLD_VERSION
old_msi=$PWD/build-win/voranka-$old_version-x64.msi
voranka_windows_test_build "$native"
voranka_make_pictures "$native"
voranka_make_voice "$native"
voranka_windows_zip build-win "$zip"
voranka_windows_msi build-win "$msi"
# The older package's files differ: a CITAJMA.txt of its version and a file the newer one lacks.
rm -rf build-win/zip-old
cp -a build-win/zip build-win/zip-old
sed -i "s/VORANKA $version /VORANKA $old_version /" build-win/zip-old/CITAJMA.txt
echo "Len v starsej verzii." >build-win/zip-old/stara-verzia.txt
voranka_windows_msi build-win "$old_msi" "$old_version" build-win/zip-old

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
  echo 'VORANKA - s hlasom.cmd'
  ls hlas | grep '\.ogg$' | sed 's|^|hlas/|'
  seq -f 'obr/%g.bmp' 0 21
  seq -f 'obr/v%g.bmp' 1 13) | LC_ALL=C sort)
held=$(cd "$work/zip" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$held" = "$expected" ] || fail "the zip holds: $(echo $held)"
cmp -s "$work/zip/voranka.exe" "$exe" || fail "the zip's voranka.exe is not the one built"
for picture in "$work"/zip/obr/*.bmp; do
  cmp -s "$picture" "obr/$(basename "$picture")" || fail "the zip's $(basename "$picture") differs from obr/"
done
for clip in hlas/*.ogg; do
  cmp -s "$clip" "$work/zip/$clip" || fail "the zip's $clip differs from the voice's generator's"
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
grep -q 'VORANKA - s hlasom.cmd' "$work/zip/CITAJMA.txt" || fail "CITAJMA.txt does not tell of the voice"
grep -q "msiexec /i voranka-$version-x64.msi /qn /norestart PLOCHA=1" "$work/zip/CITAJMA.txt" ||
  fail "CITAJMA.txt does not tell a school's IT how to install the package"
# The command files: each line ended by CR LF, as cmd.exe reads it, and the switches they start
# with; the accessible mode with the voice, as no screen reader hears the desktop game.
for cmd in "pristupny rezim:--pristupne --hlas" "s hlasom:--hlas"; do
  file="$work/zip/VORANKA - ${cmd%%:*}.cmd"
  [ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] || fail "$(basename "$file") has lines without CR LF"
  grep -qx "start \"\" voranka.exe ${cmd#*:}"$'\r' "$file" || fail "$(basename "$file") does not start voranka.exe ${cmd#*:}"
done
echo "the zip: $(echo "$held" | wc -l) files, $(du -k "$zip" | cut -f1) KiB"

echo "== The Windows Installer package: its tables"
# The package holds the zip's files, byte for byte, and nothing else.
msiextract -C "$work/extracted" "$msi" >/dev/null || fail "msiextract cannot read $msi"
diff -r "$work/zip" "$work/extracted/VORANKA" >&2 || fail "the package's files are not the zip's"
# Each table as text, its binary cells as files below its own folder, which msidump writes where
# it runs.
mkdir -p "$work/tables" "$work/old"
(cd "$work/tables" && msidump -t "$msi" >/dev/null) || fail "msidump cannot read $msi"
# Of the older package, its properties alone (msidump takes two seconds for a package).
msiinfo export "$old_msi" Property >"$work/old/Property.idt" || fail "msiinfo cannot read $old_msi"
cmp -s "$work/tables/Icon/Icon.voranka.ico" build-win/platform/win32/voranka.ico ||
  fail "the package's icon is not the program's"
python3 - "$work/tables" "$work/old" "$version" <<'EOF' || fail "the package's tables are wrong"
import os
import sys

new, old, version = sys.argv[1:]
faults = []


def table(folder, name):
    if not os.path.exists(f"{folder}/{name}.idt"):  # a table the package lacks: no rows
        return []
    lines = open(f"{folder}/{name}.idt", encoding="utf-8").read().splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def check(good, fault):
    if not good:
        faults.append(fault)


properties = {row["Property"]: row["Value"] for row in table(new, "Property")}
before = {row["Property"]: row["Value"] for row in table(old, "Property")}
check(properties.get("ALLUSERS") == "1", "ALLUSERS is not 1: not installed for every user")
check(properties.get("INSTALLLEVEL", "1") == "1", "the install level is not 1")
check(properties["ProductVersion"] == version, f"the version is {properties['ProductVersion']}")
check(properties["UpgradeCode"] == before["UpgradeCode"], "the UpgradeCode changes with the version")
check(properties["ProductCode"] != before["ProductCode"], "two versions share one ProductCode")
summary = {row["PropertyId"]: row["Value"] for row in table(new, "_SummaryInformation")}
check(summary["7"] == "x64;1051", "the package is not for 64-bit Windows in Slovak")
check("1250\t_ForceCodepage" in open(f"{new}/_ForceCodepage.idt").read(),
      "the tables have no code page for their Slovak texts")
newer = [row for row in table(new, "LaunchCondition") if "WIX_DOWNGRADE_DETECTED" in row["Condition"]]
check(newer and newer[0]["Description"].startswith("Na tomto počítači je už novšia verzia hry VORANKA."),
      "no Slovak message refuses an older version over a newer one")

# Every file its own component, keyed by it, 64-bit, in the feature that is always installed.
features = {row["Feature"]: row for row in table(new, "Feature")}
feature_of = {row["Component_"]: row["Feature_"] for row in table(new, "FeatureComponents")}
components = {row["Component"]: row for row in table(new, "Component")}
for file in table(new, "File"):
    component = components[file["Component_"]]
    check(component["KeyPath"] == file["File"], f"{file['FileName']} is not its component's key")
    check(features[feature_of[file["Component_"]]]["Level"] == "1", f"{file['FileName']} is not always installed")
for name, component in components.items():
    check(int(component["Attributes"]) & 0x100, f"the component {name} is not 64-bit")
check(len(table(new, "File")) == len({file["Component_"] for file in table(new, "File")}),
      "a component holds more than one file")
directories = {row["Directory"]: row for row in table(new, "Directory")}
check((directories["INSTALLDIR"]["Directory_Parent"], directories["INSTALLDIR"]["DefaultDir"]) ==
      ("ProgramFiles64Folder", "VORANKA"), "the folder is not Program Files\\VORANKA")

# The shortcuts: the game, with the voice, and in its accessible mode (with the voice) in the Start
# menu, the game on the desktop, each
# with its icon; the desktop's in a feature above the install level that PLOCHA=1 brings down.
shortcuts = sorted((row["Directory_"], row["Name"], row["Target"], row["Arguments"], row["Icon_"], row["WkDir"])
                   for row in table(new, "Shortcut"))
game = ("[INSTALLDIR]voranka.exe", "", "voranka.ico", "INSTALLDIR")
expected = sorted([("ProgramMenuFolder", "VORANKA") + game, ("DesktopFolder", "VORANKA") + game,
                   ("ProgramMenuFolder", "VORANKA – s hlasom", game[0], "--hlas") + game[2:],
                   ("ProgramMenuFolder", "VORANKA – Prístupný režim", game[0], "--pristupne --hlas") + game[2:]])
check(shortcuts == expected, f"the shortcuts are {shortcuts}")
for row in table(new, "Shortcut"):
    feature = feature_of[row["Component_"]]
    if row["Directory_"] == "DesktopFolder":
        conditions = [(c["Level"], c["Condition"]) for c in table(new, "Condition") if c["Feature_"] == feature]
        check(int(features[feature]["Level"]) > 1 and len(conditions) == 1 and conditions[0][0] == "1"
              and 'PLOCHA="1"' in conditions[0][1], f"the desktop icon's feature is {features[feature]}, {conditions}")
    else:
        check(features[feature]["Level"] == "1", f"the Start menu's {row['Name']} is not always installed")

for fault in faults:
    print("the package:", fault, file=sys.stderr)
sys.exit(1 if faults else 0)
EOF
echo "the package: $(find "$work/extracted" -type f | wc -l) files, $(du -k "$msi" | cut -f1) KiB, tables: $(msiinfo tables "$msi" | LC_ALL=C sort | tr '\n' ' ')"

echo "== Unit tests and real-window tests under Wine"
voranka_wine_prefix build-win/wine
# A test that fails runs once more, and the stage fails only if it fails again: under Wine on a
# loaded machine a program's window has once been found by X but not yet by a second Wine
# program asking for it, and once not shown within 20 s; a fault of the game fails both runs.
# Run from ./test, other stages run beside this one: the cases that measure time (VORANKA_TIMED, a
# ctest pattern) then run last, once the file VORANKA_BESIDE_DONE says those stages are done.
if [ -n "${VORANKA_TIMED:-}" ]; then
  (cd build-win && ctest --output-on-failure -j1 --repeat until-pass:2 -E "$VORANKA_TIMED")
  echo "== The real-window cases that measure time, alone"
  while [ -n "${VORANKA_BESIDE_DONE:-}" ] && [ ! -e "$VORANKA_BESIDE_DONE" ]; do sleep 1; done
  (cd build-win && ctest --output-on-failure -j1 --repeat until-pass:2 -R "$VORANKA_TIMED")
else
  (cd build-win && ctest --output-on-failure -j1 --repeat until-pass:2)
fi
