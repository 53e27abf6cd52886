# The Windows version: voranka.exe cross-built with Debian's mingw-w64, a private Wine prefix to run
# it in, and the portable zip that a teacher unpacks anywhere. Sourced by ./run and the tests after
# tools/setup.sh.

# Wine's loader and server, for the 64-bit programs only.
VORANKA_WINE64=/usr/lib/wine/wine64
VORANKA_WINESERVER=/usr/lib/wine/wineserver

# Configures and builds the Windows build in DIR, its icon drawn by the picture generator of the
# native build NATIVE: voranka_windows_build DIR NATIVE [cmake options...]
voranka_windows_build() {
  local dir=$1 native
  native=$(realpath "$2")
  shift 2
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=platform/win32/toolchain.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVORANKA_NATIVE_BUILD="$native" "$@" >/dev/null
  cmake --build "$dir" -j"$(voranka_jobs)"
}

# The Windows build as ./test's Windows stage makes it: voranka_windows_test_build NATIVE_BUILD.
# With its tests, warnings as errors, and the paths of what the stage makes: the zip and the
# package in dist/, and a package of a version below the project's, which the real-window test
# upgrades.
VORANKA_OLD_VERSION=0.9.0
voranka_windows_test_build() {
  local version
  version=$(voranka_version)
  voranka_windows_build build-win "$1" -DVORANKA_WERROR=ON -DVORANKA_TESTS=ON \
    -DVORANKA_ZIP="$PWD/dist/voranka-$version-windows-x64.zip" \
    -DVORANKA_MSI="$PWD/dist/voranka-$version-x64.msi" \
    -DVORANKA_MSI_OLD="$PWD/build-win/voranka-$VORANKA_OLD_VERSION-x64.msi"
}

# Uses the Wine prefix in DIR (exported as WINEPREFIX, with Wine kept quiet and out of the
# desktop's menus), booting it first where it is not there yet: Wine writes a new prefix whole at
# its first start, in about 10 s.
voranka_wine_prefix() {
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
  WINEPREFIX=$(realpath -m "$1")
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  echo "Making a Wine prefix in $WINEPREFIX"
  # No Mono or Gecko: nothing here needs .NET or a browser engine, and nothing is downloaded.
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" "$VORANKA_WINE64" wineboot -i >/dev/null 2>&1
  "$VORANKA_WINESERVER" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine made no prefix in $WINEPREFIX" >&2; return 1; }
}

# The text of one licence as debian/copyright holds it: voranka_debian_licence NAME
voranka_debian_licence() {
  awk -v name="$1" '
    $0 == "License: " name && previous == "" { inside = 1; next }
    { previous = $0 }
    inside && /^[^ ]/ { exit }
    inside { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' debian/copyright
}

# Text for Windows' Notepad: UTF-8 with a byte-order mark and CRLF line ends.
voranka_windows_text() {
  printf '\357\273\277'
  sed 's/$/\r/' "$1"
}

# Puts the portable zip together: voranka_windows_zip BUILD ZIP. Needs the pictures in obr/ and the
# voice's recordings in hlas/. The zip holds voranka.exe, the command files that start it with the
# voice and in the accessible mode (with the voice too), obr\ with the 35 pictures, hlas\ with the
# voice's recordings, fonts\ with Wine's Tahoma Bold and its licence, licencie\ and CITAJMA.txt;
# every file dated the last commit, so that the same sources make the same zip.
voranka_windows_zip() {
  local build=$1 zip stage version stamp
  zip=$(realpath -m "$2")
  version=$(voranka_version)
  stage=$(realpath -m "$build/zip")
  rm -rf "$stage" "$zip"
  mkdir -p "$stage/obr" "$stage/hlas" "$stage/fonts" "$stage/licencie" "$(dirname "$zip")"
  cp "$build/voranka.exe" "$stage/"
  local cmd
  for cmd in platform/win32/*.cmd; do sed 's/$/\r/' "$cmd" >"$stage/$(basename "$cmd")"; done
  cp obr/*.bmp "$stage/obr/"
  [ "$(ls "$stage/obr" | wc -l)" = 35 ] || { echo "obr/ does not hold the 35 pictures" >&2; return 1; }
  [ -f hlas/.complete ] || { echo "hlas/ does not hold the voice's recordings" >&2; return 1; }
  cp hlas/*.ogg "$stage/hlas/"

  cp /usr/share/wine/fonts/tahomabd.ttf "$stage/fonts/"
  {
    echo "Tahoma Bold (tahomabd.ttf) from the Wine project, Debian package fonts-wine:"
    echo "Copyright (c) 2004 Larry Snyder, based on Bitstream Vera Sans, Copyright (c) 2003"
    echo "Bitstream, Inc. Distributed by the Wine project under the GNU Lesser General Public"
    echo "License, version 2.1 or later (LGPL-2.1.txt beside this file). Its source is the"
    echo "file fonts/tahomabd.sfd in Wine's source code, https://gitlab.winehq.org/wine/wine,"
    echo "and in Debian's source package wine, https://sources.debian.org/src/wine/."
    echo
    echo "Bitstream Vera Sans, on which it is based, is under this licence:"
    echo
    voranka_debian_licence Bitstream-Vera
    echo
    echo "Debian's copyright file of fonts-wine follows."
    echo
    cat /usr/share/doc/fonts-wine/copyright
  } >"$stage/fonts/LICENCIA.txt.unix"
  cp /usr/share/common-licenses/LGPL-2.1 "$stage/fonts/LGPL-2.1.txt.unix"

  local licences=$stage/licencie
  { echo "VORANKA, Copyright 2026 The VORANKA developers"; echo; voranka_debian_licence Expat; } \
    >"$licences/VORANKA.txt.unix"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/gcc-runtime.txt.unix"
  cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.txt.unix"
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/mingw-w64.txt.unix"
  cp /usr/share/doc/fonts-noto-color-emoji/copyright "$licences/noto-color-emoji.txt.unix"
  voranka_stb_licence "$build" "$licences/stb_truetype.txt.unix"
  sed "s/@VERSION@/$version/" platform/win32/CITAJMA.txt.in >"$stage/CITAJMA.txt.unix"

  local text
  for text in "$stage"/*.unix "$stage"/*/*.unix; do
    voranka_windows_text "$text" >"${text%.unix}"
    rm "$text"
  done

  stamp=$(git log -1 --format=%ct 2>/dev/null || date -d "$(sed -n 's/^ -- .*>  //p' debian/changelog | head -n1)" +%s)
  find "$stage" -type f -exec chmod 644 {} + -exec touch -d "@$stamp" {} +
  chmod 755 "$stage/voranka.exe"
  (cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
    TZ=UTC zip -X -D -9 -q "$zip" -@)
  echo "Built: $zip ($(du -k "$zip" | cut -f1) KiB)"
}

# Puts the Windows Installer package together, for schools that deploy the game to many PCs:
# voranka_windows_msi BUILD MSI [VERSION [FOLDER]]. It holds every file of the zip's staged folder
# (BUILD/zip, left by voranka_windows_zip), so whatever the zip gains the package gains too;
# platform/win32/voranka.wxs says the rest. VERSION (the project's when not given) and FOLDER (in
# place of BUILD/zip) are for a test's package of another version. Built by Debian's wixl, then
# mended with msibuild where wixl 0.101 falls short.
voranka_windows_msi() {
  local build msi version=${3:-$(voranka_version)} files work product
  build=$(realpath "$1")
  msi=$(realpath -m "$2")
  files=$(realpath "${4:-$build/zip}")
  [ -f "$files/voranka.exe" ] || { echo "No staged program in $files" >&2; return 1; }
  work=$(mktemp -d /tmp/voranka-msi.XXXXXX)
  rm -f "$msi"
  mkdir -p "$(dirname "$msi")"
  # One component for each file of the staged folder, keyed by the file (wixl-heat).
  (cd "$files" && find . -type f | LC_ALL=C sort) |
    wixl-heat --var var.SourceDir --directory-ref INSTALLDIR --component-group Files -p ./ --win64 \
      >"$work/files.wxs"
  # The same version keeps the same product code, so that a package rebuilt from the same
  # sources is the same product and never a second entry in Apps & features.
  product=$(python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), "VORANKA " + sys.argv[2])).upper())' \
    "$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' platform/win32/voranka.wxs)" "$version")
  # wixl writes the strings in the Windows code page of WINDOWS_LANGUAGE (without one, in 1252,
  # which lacks Slovak's č and ť: wixl then crashes), yet marks the tables with no code page, and it
  # ignores the package's languages. msibuild reads and writes them the same way.
  local wxs=$PWD/platform/win32/voranka.wxs
  # wixl takes no absolute path for a file it packs: they are given from the root, where it runs.
  (cd / && WINDOWS_LANGUAGE=sk wixl -a x64 -D Version="$version" -D ProductCode="$product" \
    -D SourceDir="${files#/}" -D Icon="${build#/}/platform/win32/voranka.ico" -D Win64=yes \
    -o "$msi" "$wxs" "$work/files.wxs")
  # The tables' code page, and the desktop feature's condition, which wixl does not take: the
  # feature is above the install level, and comes down to it with PLOCHA=1, or in an upgrade
  # without PLOCHA where the version before had it. (A feature set to level 0 instead would be
  # left out of an uninstall too.)
  printf '%b\r\n' '' '' '1250\t_ForceCodepage' >"$work/_ForceCodepage.idt"
  printf '%b\r\n' 'Feature_\tLevel\tCondition' 's38\ti2\tS255' 'Condition\tFeature_\tLevel' \
    'Desktop\t1\tPLOCHA="1" OR (NOT PLOCHA AND DESKTOP_BEFORE="1")' >"$work/Condition.idt"
  WINDOWS_LANGUAGE=sk msibuild "$msi" -i "$work/_ForceCodepage.idt" -i "$work/Condition.idt"
  msibuild "$msi" -s "VORANKA $version" "The VORANKA developers" "x64;1051" \
    "$(msiinfo suminfo "$msi" | sed -n 's/^Revision number (UUID): //p')"
  rm -rf "$work"
  echo "Built: $msi ($(du -k "$msi" | cut -f1) KiB)"
}
