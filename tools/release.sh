#!/usr/bin/env bash
# Builds every artifact of a release into dist/, each carrying the version of CMakeLists.txt:
#   voranka_VERSION_amd64.deb           the Debian package (tools/package.sh)
#   voranka-VERSION-windows-x64.zip     the portable Windows program (tools/windows.sh)
#   voranka-VERSION-x64.msi             the same files in a Windows Installer package, for schools
#   voranka-VERSION-web.zip             the web site, build-web/site/, for any static web host
#   SHA256SUMS                          the digest of each
# Installs what is missing first. The zips are dated the last commit, so the same sources make the
# same zips.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
source tools/web.sh
source tools/windows.sh
voranka_ensure_packages "${VORANKA_BUILD_PACKAGES[@]}" "${VORANKA_WEB_PACKAGES[@]}" \
  "${VORANKA_WINDOWS_PACKAGES[@]}" "${VORANKA_PACKAGE_PACKAGES[@]}"
version=$(voranka_version)

echo "== Desktop build, pictures and the voice's recordings"
voranka_build build -DVORANKA_WERROR=ON -DVORANKA_TESTS=OFF -DVORANKA_BENCH=OFF
voranka_make_pictures build
voranka_make_voice build

echo "== Debian package"
tools/package.sh

echo "== Windows"
voranka_windows_build build-win build -DVORANKA_WERROR=ON -DVORANKA_TESTS=OFF
voranka_windows_zip build-win "dist/voranka-$version-windows-x64.zip"
voranka_windows_msi build-win "dist/voranka-$version-x64.msi"

echo "== Web site"
voranka_web_build build-web -DVORANKA_WERROR=ON -DVORANKA_TESTS=OFF
voranka_web_site build-web build-web/site build
web=$PWD/dist/voranka-$version-web.zip
rm -f "$web"
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
find build-web/site -type f -exec touch -d "@$stamp" {} +
(cd build-web/site && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -X -D -9 -q "$web" -@)

artifacts=("voranka_${version}_amd64.deb" "voranka-$version-windows-x64.zip" "voranka-$version-x64.msi"
  "voranka-$version-web.zip")
(cd dist && sha256sum "${artifacts[@]}" >SHA256SUMS)
echo "Release $version in dist/:"
(cd dist && ls -l "${artifacts[@]}" SHA256SUMS)
