#!/usr/bin/env bash
# Builds the editor and the batch tool for 64-bit Windows, runs the window's tests under Wine,
# and writes dist/KT5_VYX_Editor-<version>-windows-x64.zip: both programs, the Qt and QScintilla
# DLLs and plugins they load, the compiler's run-time DLLs, the example file and a README.txt.
# The zip is then unpacked into an empty Wine folder and both programs are run from there; the
# editor's picture goes to docs/window-windows.png.
# The first run also builds Qt and QScintilla for Windows (scripts/build-windows-qt.sh, about
# 45 minutes on two quiet cores); later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows-qt.sh
folder=build/windows-window
scripts/test-windows-window.sh "$folder"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$folder/CMakeCache.txt")
name=KT5_VYX_Editor-$version-windows-x64
stage=$folder/release
rm -rf "$stage"
cmake --install "$folder" --prefix "$stage/$name" >/dev/null
mkdir -p dist
rm -f "dist/$name.zip"
(cd "$stage" && zip -q -r -9 "$OLDPWD/dist/$name.zip" "$name")

scripts/test-windows-zip.sh "dist/$name.zip" docs/window-windows.png
echo "Wrote dist/$name.zip ($(du -k "dist/$name.zip" | cut -f1) KB)"
