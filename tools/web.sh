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

# The font the site ships: Wine's free Tahoma Bold, or the desktop's fallback where it is missing.
voranka_site_font() {
  if [ -f /usr/share/wine/fonts/tahomabd.ttf ]; then
    echo /usr/share/wine/fonts/tahomabd.ttf
  else
    echo /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  fi
}

# The site's own scripts and page as the browser gets them: without their comments, indentation
# and blank lines (the sources keep them), so that the game's first visit costs no more bytes than
# it must. Whole-line comments go, and in a script a comment after the code of its line (where
# the code before it holds no open string); each script must still parse.
#   voranka_site_compact FILE...
voranka_site_compact() {
  python3 - "$@" <<'PY' || return 1
import re, sys
def code_of(line):
    comment = re.search(r'\s+// .*$', line)
    if comment:
        code = line[:comment.start()]
        if all(code.count(quote) % 2 == 0 for quote in '\'"`'):
            return code
    return line
for path in sys.argv[1:]:
    text = open(path, encoding='utf-8').read()
    if path.endswith('.html'):
        # The style sheet without its comments, and without the spaces around its punctuation.
        text = re.sub(r'/\*.*?\*/\n?', '', text, flags=re.S)
        text = re.sub(r'(<style>)(.*?)(</style>)',
                      lambda m: m[1] + re.sub(r'\s*([{};:,])\s*', r'\1', m[2]) + '\n' + m[3], text, flags=re.S)
    lines = [line.strip() for line in text.split('\n')]
    lines = [line for line in lines if line and not line.startswith('//')]
    if path.endswith('.js'):
        lines = [code_of(line) for line in lines]
    open(path, 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
PY
  local file
  for file in "$@"; do
    case $file in *.js) node --check "$file" || { echo "$file no longer parses once compacted" >&2; return 1; } ;; esac
  done
}

# Puts a script's text in place of the one line MARK of FILE, between BEFORE and AFTER; the
# result must still parse where it is a script.
#   voranka_site_inline FILE MARK SCRIPT BEFORE AFTER
voranka_site_inline() {
  python3 - "$@" <<'PY' || return 1
import sys
path, mark, script, before, after = sys.argv[1:]
text = open(path, encoding='utf-8').read()
lines = text.split('\n')
if lines.count(mark) != 1:
    sys.exit(f'{path}: no line of its own reads {mark}')
body = open(script, encoding='utf-8').read().strip('\n')
if before == '<script>' and ('</script' in body.lower() or '<!--' in body):
    sys.exit(f'{script} cannot go into a page: it holds </script or <!--')
lines[lines.index(mark)] = before + body + after
open(path, 'w', encoding='utf-8').write('\n'.join(lines))
PY
  case $1 in *.js) node --check "$1" || { echo "$1 no longer parses with $3 in it" >&2; return 1; } ;; esac
}

# Puts the site together: voranka_web_site BUILD DIR NATIVE_BUILD. Needs the pictures in obr/.
voranka_web_site() {
  local build=$1 native=$3 site
  site=$(realpath -m "$2")
  local source=platform/web/site
  rm -rf "$site"
  mkdir -p "$site/obr" "$site/fonts" "$site/licenses" "$site/icons"
  cp "$build/web/voranka.wasm" "$site/"
  cp "$source/index.html" "$source/page.js" "$source/licencie.html" "$site/"
  cp obr/*.bmp "$site/obr/"
  cp "$(voranka_site_font)" "$site/fonts/"
  # The game's worker starts fetching the pictures and the font the site ships before the module
  # is ready.
  local early
  early=$(cd "$site" && find obr fonts -type f | LC_ALL=C sort | sed "s/.*/'&'/" | paste -sd, -)
  # The memory the first tick takes for them: every picture's pixels (4 bytes each) and the largest
  # file, which it reads whole.
  local room
  room=$(python3 - "$site"/obr/*.bmp <<'PY'
import struct, sys
pixels, largest = 0, 0
for path in sys.argv[1:]:
    data = open(path, 'rb').read()
    largest = max(largest, len(data))
    if data[:2] == b'BM' and len(data) >= 26 and struct.unpack_from('<I', data, 14)[0] >= 40:
        width, height = struct.unpack_from('<ii', data, 18)
        pixels += abs(width) * abs(height)
print(4 * pixels + largest)
PY
  ) || return 1
  sed -e "s|@FILES@|$early|" -e "s|@ROOM@|$room|" "$source/worker.js" >"$site/worker.js"
  voranka_site_compact "$site/index.html" "$site/licencie.html" "$site/page.js" "$site/worker.js"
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
  FONT="$font" FONT_TEXT="$font_text" python3 - "$site/licencie.html" <<'PY'
import os, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
text = text.replace('@FONT@', os.environ['FONT']).replace('@FONT_TEXT@', os.environ['FONT_TEXT'])
open(path, 'w', encoding='utf-8').write(text)
PY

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
  echo "Site in $site (version $version)"
}
