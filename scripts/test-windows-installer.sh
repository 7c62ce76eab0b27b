#!/usr/bin/env bash
# Runs the Windows installer silently in a new, empty Wine folder and checks what the user gets:
# the programs in the user's own programs folder, a Start-menu entry, an entry in the list of
# installed programs and "Open with" for .vyx files. The installed editor is started on a virtual
# display with a file on its command line, and once more by the command that the .vyx file type
# registers, as a double-click starts it; each time it must show that file loaded (Locate is
# clicked and the picture checked), and closing it keeps the settings beside it, in a folder its
# user may write.
# An installation over the first keeps those settings. The uninstaller, run as the list of
# installed programs runs it, must leave no file, no folder and none of the registry keys behind
# once Windows has restarted, which deletes the uninstaller's own temporary copy.
# Usage: test-windows-installer.sh SETUP_EXE [PICTURE]
set -euo pipefail
setup=$(realpath "$1")
picture=$(realpath -m "${2:-$(mktemp -u --suffix=.png)}")
cd "$(dirname "$0")/.."
root=$PWD

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
finish() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
wine_run() { "$root/scripts/wine-run.sh" "$WINEPREFIX" "$@"; }
fail() { echo "test-windows-installer: $*" >&2; exit 1; }
registry() { wine_run reg query "$@" 2>/dev/null | tr -d '\r'; }
# Every file and folder of the Wine folder's drive but Wine's own system.
files() { (cd "$WINEPREFIX" && find drive_c -path drive_c/windows -prune -o -print | sort); }
# Each registry key the installer writes, and whether it is there.
keys() {
  for key in 'Software\Microsoft\Windows\CurrentVersion\Uninstall\KT5_VYX_Editor' \
             'Software\Classes\.vyx' 'Software\Classes\KT5_VYX_Editor.vyx' \
             'Software\Classes\Applications\KT5_VYX_Editor.exe'; do
    if wine_run reg query "HKCU\\$key" >/dev/null 2>&1; then echo "$key"; fi
  done
}

wine_run wineboot --init
wineserver -w
before=$(files)
[ -z "$(keys)" ] || fail "the new Wine folder has the installer's keys already"

echo "Installing silently:"
wine_run "$setup" /S
wineserver -w
local_programs=$(wine_run cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')\\Programs
folder=$(wine_run winepath -u "$local_programs\\KT5 VYX Editor" | tr -d '\r')
for file in KT5_VYX_Editor.exe KT5_VYX_Batch.exe Uninstall.exe Qt6Widgets.dll \
            platforms/qwindows.dll LICENCES.txt; do
  [ -f "$folder/$file" ] || fail "$file is not in $folder"
done
start_menu=$(wine_run winepath -u "$(wine_run cmd /c echo '%APPDATA%' | tr -d '\r')" | tr -d '\r')
[ -f "$start_menu/Microsoft/Windows/Start Menu/Programs/KT5 VYX Editor.lnk" ] ||
  fail "there is no Start-menu entry"
uninstall=$(registry 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KT5_VYX_Editor')
version=$(sed -n 's/^ *DisplayVersion *REG_SZ *//p' <<<"$uninstall")
[ "$(wine_run "$folder/KT5_VYX_Batch.exe" --version | tr -d '\r')" = "KT5_VYX_Batch $version" ] ||
  fail "the list of installed programs says version $version, the programs do not"
registry 'HKCU\Software\Classes\.vyx' | grep -q 'REG_SZ *KT5_VYX_Editor.vyx' ||
  fail ".vyx files do not open with the editor"
echo "Installed version $version into $folder, with its Start-menu entry, its uninstall entry" \
  "and the .vyx file type."

mkdir "$work/data"
cp "$folder/weapons.vyx" "$work/data/given.vyx"
cp "$folder/weapons.vyx" "$work/data/double-clicked.vyx"
settings=$folder/KT5_VYX_Editor.ini
windows_path() { wine_run winepath -w "$1" | tr -d '\r'; }
given=$(windows_path "$work/data/given.vyx")
clicked=$(windows_path "$work/data/double-clicked.vyx")
# The Wine session above has no display; the editor's windows would go where it put them,
# nowhere, unless it ends first.
wineserver -w

echo "The installed editor with a file on its command line:"
CLOSE_WINDOW=1 "$root/scripts/window-smoke.sh" "$picture" - "" \
  wine "$folder/KT5_VYX_Editor.exe" "$given"
grep -qxF "FilePath=$given"$'\r' "$settings" || fail "the settings beside the editor lack $given"

# Windows reads the per-user file types through HKEY_CLASSES_ROOT, which Wine does not do (its
# "start" finds no program for .vyx), so the registered command is run here as Explorer runs it.
echo "The installed editor through the .vyx file type, as a double-click starts it:"
open_command() {
  registry 'HKCU\Software\Classes\'"$1"'\shell\open\command' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
command=$(open_command KT5_VYX_Editor.vyx)
[ "$(open_command 'Applications\KT5_VYX_Editor.exe')" = "$command" ] ||
  fail "\"Open with\" has another command than the file type"
registered=$(sed -n 's/^"\(.*\)" "%1"$/\1/p' <<<"$command")
[ -n "$registered" ] && [ "$(wine_run winepath -u "$registered" | tr -d '\r')" -ef \
  "$folder/KT5_VYX_Editor.exe" ] || fail "the file type's command is not the editor's: $command"
wineserver -w
CLOSE_WINDOW=1 "$root/scripts/window-smoke.sh" "$work/double-clicked.png" - "" \
  wine "$registered" "$clicked"
grep -qxF "FilePath=$clicked"$'\r' "$settings" || fail "the editor did not keep $clicked"
echo "Both runs kept their settings in $settings."

echo "Installing over it:"
wine_run "$setup" /S
wineserver -w
grep -qxF "FilePath=$clicked"$'\r' "$settings" || fail "installing over it lost the settings"
[ -f "$folder/KT5_VYX_Editor.exe" ] || fail "installing over it left no editor"
echo "The settings stayed."

echo "Uninstalling silently, as the list of installed programs does:"
uninstaller=$(sed -n 's/^ *QuietUninstallString *REG_SZ *"\(.*\)" \/S$/\1/p' <<<"$uninstall")
[ -n "$uninstaller" ] || fail "the uninstall entry has no quiet uninstall command"
wine_run "$uninstaller" /S
wineserver -w
[ ! -e "$folder" ] || fail "the installation folder is left: $(ls -A "$folder")"
[ -z "$(keys)" ] || fail "registry keys are left: $(keys)"
# Windows deletes the uninstaller's temporary copy when it starts again.
wine_run wineboot --restart
wineserver -w
left=$(diff <(echo "$before") <(files) || true)
[ -z "$left" ] || fail "the uninstallation left files behind:"$'\n'"$left"
echo "Uninstalled: no file, folder or registry key of the installation is left."
