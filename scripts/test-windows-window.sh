#!/usr/bin/env bash
# Cross-builds the whole project, the window included, for 64-bit Windows with the Qt and
# QScintilla that scripts/build-windows-qt.sh keeps in its cache folder, and runs the window's,
# the recipe window's and the editor pane's tests under Wine on Qt's offscreen platform, and the
# editor's --help and --version.
# Usage: test-windows-window.sh [BUILD_FOLDER]
# Ends with status 3 when that Qt has not been built yet, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/windows-window}
cache=$(scripts/windows-qt-cache.sh)
prefix=$cache/install
if [ ! -f "$cache/done" ]; then
  echo "Qt and QScintilla for Windows are not built yet ($cache has no 'done');" \
       "scripts/build-windows-qt.sh builds them." >&2
  exit 3
fi
scripts/setup-windows.sh

if [ ! -f "$folder/build.ninja" ]; then
  # qt-cmake brings the cross compiler's toolchain file along with Qt's own.
  "$prefix/bin/qt-cmake" -S . -B "$folder" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DVYX_BUILD_BENCHMARKS=OFF -DVYX_GOOGLETEST_SOURCE=/usr/src/googletest \
    -DQSCINTILLA_LIBRARY="$prefix/lib/libqscintilla2_qt6.dll.a" >/dev/null
fi
cmake --build "$folder"
# Qt's offscreen platform on Windows reads fonts from one folder only, lib/fonts beside the
# program (Wine hands no QT_ variable such as QT_QPA_FONTDIR to it): it gets this machine's
# fonts, the same the Linux tests see.
fonts=$folder/tests/app/lib/fonts
mkdir -p "$fonts"
find /usr/share/fonts -name '*.ttf' -exec ln -sf {} "$fonts" \;
QT_QPA_PLATFORM=offscreen ctest --test-dir "$folder" --output-on-failure -j "$(nproc)" \
  -R '^(window_tests|recipe_window_tests|editor_pane_tests|startup_show_tests|editor_.*_without_display)$'
