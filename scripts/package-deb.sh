#!/usr/bin/env bash
# Builds both programs as Debian's own packages are built (its hardening flags, stripped) and
# writes dist/kt5-vyx-editor_<version>_<arch>.deb with CPack, its dependencies computed by
# dpkg-shlibdeps. Then checks the desktop entry, the AppStream metadata and the package itself
# with lintian, which must report no error and no warning.
# Usage: package-deb.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/deb}
scripts/setup.sh
scripts/setup-packaging.sh deb

# The changelog's date stands for the build's time: man pages and archive entries carry it.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/linux/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
# Debian's flags with all its hardening: fortified C functions, stack protection, read-only
# relocations bound at start.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DVYX_BUILD_TESTS=OFF -DVYX_BUILD_BENCHMARKS=OFF -DVYX_MAN_PAGES=ON \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
fi
cmake --build "$folder"
rm -f "$folder"/*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
package=$(find "$folder" -maxdepth 1 -name '*.deb' | head -n 1)
mkdir -p dist
rm -f dist/*.deb
mv "$package" dist/
package=dist/$(basename "$package")

desktop-file-validate packaging/linux/org.kt5vyx.Editor.desktop
appstreamcli validate --no-net --explain "$folder/packaging/linux/org.kt5vyx.Editor.metainfo.xml"
echo "lintian $package:"
lintian --fail-on error,warning --display-info --info "$package"
echo "Depends: $(dpkg-deb --field "$package" Depends)"
echo "Wrote $package ($(du -k "$package" | cut -f1) KB)"
