# Shared set-up for ./run and ./test: installs the Debian packages that are missing (only those),
# configures and builds. Sourced, not run.

# What building and playing needs: espeak-ng speaks the voice's lines and libvorbis's encoder
# stores them, as cairo draws the pictures.
VORANKA_BUILD_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libstb-dev libfontconfig-dev libcairo2-dev espeak-ng libvorbis-dev
  fonts-wine fonts-dejavu-core fonts-noto-color-emoji
)
# What the web version adds: Debian's emscripten (the site's pictures and icons come from the
# desktop build's generator).
VORANKA_WEB_PACKAGES=(emscripten)
# What the Windows version adds: Debian's mingw-w64 cross compiler (its posix threading variant),
# zip for the portable folder, wixl and msitools for the Windows Installer package, and for running
# and testing it, Wine (64-bit only) and icoutils, which reads the program's icon and version
# information. Wine's Tahoma Bold comes with fonts-wine.
VORANKA_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix zip wixl msitools wine64 icoutils)
# A real X display to drive, and screenshots to read.
VORANKA_WINDOW_PACKAGES=(xvfb xdotool imagemagick openbox x11-utils)
# What the fuzzers, the soak and the valgrind run add: clang with its sanitizer and fuzzer
# runtimes, and valgrind.
VORANKA_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev valgrind)
# The three browser engines the web version is tested in: chromium, firefox-esr, and WebKitGTK
# through its WebDriver (webkit2gtk-driver brings the MiniBrowser it drives, on Xvfb).
VORANKA_BROWSER_PACKAGES=(chromium firefox-esr webkit2gtk-driver)
# What the tests add: GoogleTest, Google Benchmark, the X display, the web version and the browsers
# its tests drive, and the fuzzers.
VORANKA_TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  "${VORANKA_WINDOW_PACKAGES[@]}"
  "${VORANKA_WEB_PACKAGES[@]}" "${VORANKA_BROWSER_PACKAGES[@]}"
  "${VORANKA_FUZZ_PACKAGES[@]}"
  "${VORANKA_WINDOWS_PACKAGES[@]}"
)
# npm, which installs the browser tests' drivers and Lighthouse: Debian's, and only where there is
# no npm at all. A Node.js from elsewhere (NodeSource's) brings its own npm, and Debian's conflicts with it.
command -v npm >/dev/null 2>&1 || VORANKA_TEST_PACKAGES+=(npm)
# What building, checking and installing the Debian package adds.
VORANKA_PACKAGE_PACKAGES=(
  build-essential dpkg-dev debhelper libfreetype-dev lintian desktop-file-utils appstream
)

voranka_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Installing packages needs root or sudo: $*" >&2
    return 1
  fi
}

# Installs whichever of the named packages are not installed yet.
voranka_ensure_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  # Waits for another installer's lock rather than failing at once.
  voranka_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
  voranka_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq --no-install-recommends "${missing[@]}"
}

voranka_jobs() { nproc 2>/dev/null || echo 2; }

# The version of every artifact, written once: the project's in CMakeLists.txt.
voranka_version() { sed -n 's/^project(voranka VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }

# Configures and builds one build folder: voranka_build DIR [cmake options...]
voranka_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j"$(voranka_jobs)"
}

# The clang build of ./test's sanitizer stage: the unit tests and the fuzzers, with AddressSanitizer
# and UndefinedBehaviorSanitizer, warnings as errors.
voranka_fuzz_build() {
  CC=clang-14 CXX=clang++-14 voranka_build build-fuzz -DVORANKA_WERROR=ON -DVORANKA_SANITIZE=ON \
    -DVORANKA_FUZZ=ON -DVORANKA_APP=OFF -DVORANKA_TOOLS=OFF -DVORANKA_BENCH=OFF -DVORANKA_TESTS=ON \
    -DVORANKA_WINDOW_TESTS=OFF
}

# Makes the 35 pictures in obr/ when any is missing or the generator is newer than they are.
voranka_make_pictures() {
  local generator=$1/voranka_picgen
  [ -x "$generator" ] || return 0
  if [ ! -f obr/.complete ] || [ "$generator" -nt obr/.complete ]; then
    echo "Drawing the pictures into obr/"
    "$generator" obr && touch obr/.complete
  fi
}

# Speaks the voice's lines into hlas/ when any is missing or the generator, which holds the game's
# words and the pronunciation list, is newer than they are.
voranka_make_voice() {
  local generator=$1/voranka_voice
  [ -x "$generator" ] || return 0
  if [ ! -f hlas/.complete ] || [ "$generator" -nt hlas/.complete ]; then
    echo "Speaking the voice's lines into hlas/"
    "$generator" hlas >/dev/null && touch hlas/.complete
  fi
}

# stb_truetype's two licences, as the header that BUILD was built with states them at its end,
# written to FILE: voranka_stb_licence BUILD FILE
voranka_stb_licence() {
  local stb
  stb=$(sed -n 's/^STB_INCLUDE_DIR:[A-Z]*=//p' "$1/CMakeCache.txt")/stb_truetype.h
  { head -n1 "$stb" | sed 's|^// ||'; echo; sed -n '/^This software is available under 2 licenses/,/^\*\//p' "$stb" | sed '$d'; } >"$2"
  grep -q 'MIT License' "$2" || { echo "No licence found in $stb" >&2; return 1; }
}
