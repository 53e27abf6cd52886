#!/usr/bin/env bash
# Builds the Debian package into dist/ (voranka_<version>_amd64.deb, the version of
# CMakeLists.txt), from a copy of this checkout's files as a clean clone would have them: build
# folders, drawn pictures and the packaging's own leftovers never reach the package or the
# checkout. The source package and the build's .changes stay in build-package/ for the linter.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
voranka_ensure_packages "${VORANKA_BUILD_PACKAGES[@]}" "${VORANKA_PACKAGE_PACKAGES[@]}"

work=$PWD/build-package
rm -rf "$work"
mkdir -p "$work/voranka"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git knows of or would add, as they are now.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$work/voranka"
else
  tar --exclude=./build --exclude='./build-*' --exclude=./dist --exclude=./obr/*.bmp -cf - . |
    tar -xf - -C "$work/voranka"
fi

# The package's version is the project's, from CMakeLists.txt, whatever the changelog's top entry
# says.
sed -i "1s/^voranka ([^)]*)/voranka ($(voranka_version))/" "$work/voranka/debian/changelog"

cd "$work"
dpkg-source --build voranka >/dev/null
(cd voranka && dpkg-buildpackage -b -us -uc -j"$(voranka_jobs)")
cd ..
mkdir -p dist
rm -f dist/voranka_*.deb
cp "$work"/voranka_*_amd64.deb dist/
echo "Built: $(ls dist/voranka_*_amd64.deb)"
