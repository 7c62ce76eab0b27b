#!/usr/bin/env bash
# Builds the editor and the batch tool for 64-bit Windows, runs the window's tests under Wine,
# and writes dist/KT5_VYX_Editor-<version>-windows-x64.zip: both programs, the Qt and QScintilla
# DLLs and plugins they load, the compiler's run-time DLLs, the example file, a README.txt and
# the licences. The zip is then unpacked into an empty Wine folder and both programs are run from
# there; the editor's picture goes to docs/window-windows.png. Last, the installer of the same
# files, dist/KT5_VYX_Editor-<version>-windows-x64-setup.exe, is made with NSIS and tested under
# Wine (scripts/test-windows-installer.sh).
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

# The installer, of the same release folder.
scripts/setup-packaging.sh
lists=$folder/installer
mkdir -p "$lists"
scripts/installer-file-lists.sh "$stage/$name" "$lists/install.nsh" "$lists/uninstall.nsh"
parts=(${version//./ } 0 0 0 0)
setup=dist/$name-setup.exe
rm -f "$setup"
makensis -V2 -DVERSION="$version" -DVERSION4="${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}" \
  -DRELEASE="$PWD/$stage/$name" -DICON="$PWD/$folder/icons/kt5-vyx-editor.ico" \
  -DFILES="$PWD/$lists/install.nsh" -DUNFILES="$PWD/$lists/uninstall.nsh" \
  -DOUTFILE="$PWD/$setup" packaging/windows/installer.nsi
scripts/test-windows-installer.sh "$setup"
echo "Wrote $setup ($(du -k "$setup" | cut -f1) KB)"
