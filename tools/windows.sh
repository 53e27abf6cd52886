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

# Puts the portable zip together: voranka_windows_zip BUILD ZIP. Needs the pictures in obr/. The
# zip holds voranka.exe, the command file that starts it in the accessible mode, obr\ with the 35
# pictures, fonts\ with Wine's Tahoma Bold and its licence, licencie\ and CITAJMA.txt; every file
# dated the last commit, so that the same sources make the same zip.
voranka_windows_zip() {
  local build=$1 zip stage version stamp
  zip=$(realpath -m "$2")
  version=$(voranka_version)
  stage=$(realpath -m "$build/zip")
  rm -rf "$stage" "$zip"
  mkdir -p "$stage/obr" "$stage/fonts" "$stage/licencie" "$(dirname "$zip")"
  cp "$build/voranka.exe" "$stage/"
  sed 's/$/\r/' "platform/win32/VORANKA - pristupny rezim.cmd" >"$stage/VORANKA - pristupny rezim.cmd"
  cp obr/*.bmp "$stage/obr/"
  [ "$(ls "$stage/obr" | wc -l)" = 35 ] || { echo "obr/ does not hold the 35 pictures" >&2; return 1; }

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
