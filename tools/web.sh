# The web version: builds the core for the browser with Debian's emscripten and puts together the
# static site in build-web/site. Sourced by ./run and ./test after tools/setup.sh.

# Debian's emscripten finds its node modules (acorn, terser) only through NODE_PATH.
voranka_emscripten() {
  NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} "$@"
}

# Configures and builds the browser build in DIR: voranka_web_build DIR [cmake options...]
voranka_web_build() {
  local dir=$1
  shift
  voranka_emscripten emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  voranka_emscripten cmake --build "$dir" -j"$(voranka_jobs)"
}

# The browser build as ./test's web stage makes it: with the core's unit tests, warnings as errors.
voranka_web_test_build() {
  voranka_web_build build-web -DVORANKA_WERROR=ON -DVORANKA_TESTS=ON
}

# The font the site ships: Wine's free Tahoma Bold, or the desktop's fallback where it is missing.
voranka_site_font() {
  if [ -f /usr/share/wine/fonts/tahomabd.ttf ]; then
    echo /usr/share/wine/fonts/tahomabd.ttf
  else
    echo /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  fi
}

# The site's own scripts and page as the browser gets them: without their comments, indentation
# and blank lines (the sources keep them; tools/site.py), so that the game's first visit costs no
# more bytes than it must. Each script must still parse.
#   voranka_site_compact FILE...
voranka_site_compact() {
  python3 tools/site.py compact "$@" || return 1
  local file
  for file in "$@"; do
    case $file in *.js) node --check "$file" || { echo "$file no longer parses once compacted" >&2; return 1; } ;; esac
  done
}

# The address for feedback on the site's accessibility, which its accessibility statement names:
# VORANKA_CONTACT when set (a school that puts the game on its own web host gives its own), else
# the project's. Only a plain e-mail address is taken, so that it goes into the page as it is.
VORANKA_DEFAULT_CONTACT=voranka@voranka.sk
voranka_site_contact() {
  local contact=${VORANKA_CONTACT-$VORANKA_DEFAULT_CONTACT}
  if ! [[ $contact =~ ^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}$ ]]; then
    echo "VORANKA_CONTACT must be a plain e-mail address, such as $VORANKA_DEFAULT_CONTACT (got '$contact')" >&2
    return 1
  fi
  echo "$contact"
}

# Puts a script's text in place of the one line MARK of FILE, between BEFORE and AFTER; the
# result must still parse where it is a script.
#   voranka_site_inline FILE MARK SCRIPT BEFORE AFTER
voranka_site_inline() {
  python3 tools/site.py inline "$@" || return 1
  case $1 in *.js) node --check "$1" || { echo "$1 no longer parses with $3 in it" >&2; return 1; } ;; esac
}

# Puts the site together: voranka_web_site BUILD DIR NATIVE_BUILD. Needs the pictures in obr/ and
# the voice's recordings in hlas/.
voranka_web_site() {
  local build=$1 native=$3 site contact
  site=$(realpath -m "$2")
  contact=$(voranka_site_contact) || return 1
  local source=platform/web/site
  rm -rf "$site"
  mkdir -p "$site/obr" "$site/hlas" "$site/fonts" "$site/licenses" "$site/icons"
  cp "$build/web/voranka.wasm" "$site/"
  cp "$source/index.html" "$source/page.js" "$source/licencie.html" "$site/"
  # What the page takes from the core, written by the build (platform/web/page_constants.cpp): the
  # names of the keys it passes on to the game, the alert tone, the voice's pace and loudness, and
  # its words (the script's and the bar's) from the game's word catalogue.
  python3 tools/site.py constants "$site/page.js" "$build/web/page-constants.json" || return 1
  python3 tools/site.py words "$site/index.html" "$build/web/page-constants.json" || return 1
  sed "s|@CONTACT@|$contact|g" "$source/pristupnost.html" >"$site/pristupnost.html"
  cp obr/*.bmp "$site/obr/"
  # The voice's recordings, which the worker fetches once the game is up and the voice is on.
  cp hlas/*.ogg "$site/hlas/"
  cp "$(voranka_site_font)" "$site/fonts/"
  # The game's worker starts fetching the pictures and the font the site ships before the module
  # is ready, the largest first: over the host's few connections their transfers then run beside
  # the many small requests instead of after them, and the worker reads their bodies, which take
  # it longest, while the small ones still come.
  local early
  early=$(cd "$site" && find obr fonts -type f -printf '%s %p\n' | LC_ALL=C sort -k1,1nr -k2,2 |
    sed "s/^[0-9]* \(.*\)/'\1'/" | paste -sd, -)
  # The memory the first tick takes for them: every file, which it keeps, and the pixels of the
  # menu's background, the largest picture (4 bytes each).
  local room
  room=$(python3 tools/site.py room "$site"/obr/*.bmp) || return 1
  sed -e "s|@FILES@|$early|" -e "s|@ROOM@|$room|" "$source/worker.js" >"$site/worker.js"
  voranka_site_compact "$site/index.html" "$site/licencie.html" "$site/pristupnost.html" "$site/page.js" "$site/worker.js"
  # Fewer requests before the game can start: the page's script goes into the page, and the
  # module's loader into the worker's script.
  voranka_site_inline "$site/index.html" '<script src="page.js"></script>' "$site/page.js" '<script>' '</script>'
  voranka_site_inline "$site/worker.js" "importScripts('voranka.js');" "$build/web/voranka.js" '' ''
  rm "$site/page.js"
  "$native/voranka_picgen" --icons "$site/icons" >/dev/null

  # Wine's free Tahoma Bold, or the desktop's fallback where it is missing.
  local font font_text
  if [ -f /usr/share/wine/fonts/tahomabd.ttf ]; then
    font=tahomabd.ttf
    cp /usr/share/common-licenses/LGPL-2.1 "$site/licenses/LGPL-2.1.txt"
    cp /usr/share/doc/fonts-wine/copyright "$site/licenses/fonts-wine.txt"
    font_text="<b>Wine's free Tahoma Bold</b> (the Wine project, Debian package fonts-wine), \
licensed under the <b>GNU Lesser General Public License, version 2.1 or later</b>: \
<a href=\"licenses/LGPL-2.1.txt\">licence text</a>, <a href=\"licenses/fonts-wine.txt\">copyright</a>. \
Its source is the outline file fonts/tahomabd.sfd in Wine's source code, at \
<a href=\"https://gitlab.winehq.org/wine/wine/-/tree/master/fonts\">gitlab.winehq.org/wine/wine</a> \
and in Debian's source package wine (<a href=\"https://sources.debian.org/src/wine/\">sources.debian.org/src/wine</a>)."
  else
    font=DejaVuSans-Bold.ttf
    cp /usr/share/doc/fonts-dejavu-core/copyright "$site/licenses/fonts-dejavu.txt"
    font_text="<b>DejaVu Sans Bold</b> (Debian package fonts-dejavu-core), under the Bitstream Vera \
fonts licence with the DejaVu changes in the public domain: <a href=\"licenses/fonts-dejavu.txt\">licence and copyright</a>."
  fi
  cp /usr/share/doc/fonts-noto-color-emoji/copyright "$site/licenses/noto-color-emoji.txt"
  cp /usr/share/doc/emscripten/copyright "$site/licenses/emscripten.txt"
  voranka_stb_licence "$build" "$site/licenses/stb_truetype.txt"
  python3 tools/site.py fill "$site/licencie.html" "FONT=$font" "FONT_TEXT=$font_text" || return 1

  # The manifest names every icon the generator drew.
  local icons=() file size
  for file in "$site"/icons/voranka-*.png; do
    size=${file##*-}
    size=${size%.png}
    icons+=("{\"src\": \"icons/voranka-$size.png\", \"sizes\": \"${size}x$size\", \"type\": \"image/png\", \"purpose\": \"any\"}")
  done
  local joined
  joined=$(IFS=,; echo "${icons[*]}")
  sed "s|@ICONS@|${joined//|/\\|}|" "$source/manifest.webmanifest" >"$site/manifest.webmanifest"

  # The service worker keeps every file; its version is the digest of the files and of its own
  # source, so any change to the site makes a new cache that replaces the old one whole.
  local files version
  files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
  version=$( (sha256sum <"$source/sw.js" && cd "$site" && echo "$files" | xargs sha256sum) | sha256sum | cut -c1-16)
  local list="'./'"
  while read -r file; do list+=", '$file'"; done <<<"$files"
  sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$source/sw.js" >"$site/sw.js"
  voranka_site_compact "$site/sw.js"
  # The worker reads that cache on a second visit: it is given the version, which was counted
  # with its placeholder in place.
  python3 tools/site.py fill "$site/worker.js" "VERSION=$version" || return 1
  echo "Site in $site (version $version)"
}
