#!/usr/bin/env bash
# Unpacks the Windows release zip into an empty folder and runs both programs from there in a
# new, empty Wine folder: the batch tool on the example file, and the editor on a virtual display,
# where it must show the example file loaded and located, at 100 % and again at 150 % (144 dots
# per inch), and draw every character typed into a field, among them the easily lost "I", "l"
# and "1". A DLL or plugin missing from the zip makes this fail. In between, with the folder
# made read-only (a read-only bind mount, which holds for root too; skipped where this may not
# mount), the settings must go to %APPDATA%\KT5_VYX_Editor\ instead.
# Usage: test-windows-zip.sh ZIP [PICTURE]
set -euo pipefail
zip=$(realpath "$1")
picture=$(realpath -m "${2:-$(mktemp -u --suffix=.png)}")
cd "$(dirname "$0")/.."
root=$PWD

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Nothing but the unpacked folder and Wine's own system DLLs may be found.
unset WINEPATH
read_only=
finish() {
  wineserver -k 2>/dev/null || true
  if [ -n "$read_only" ]; then umount "$read_only" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
cd "$folder"

echo "Batch tool from the zip, on the example file:"
before=$(sha256sum weapons.vyx)
output=$("$root/scripts/wine-run.sh" "$WINEPREFIX" KT5_VYX_Batch.exe --start TAmmunitionDescriptor \
  --inside "'WTYP_SMG'" --end ']' --search 'PorteeMaximale                    = ((500) * Metre)' \
  --list weapons.vyx | tr -d '\r')
echo "$output"
if [ "$(head -n 1 <<<"$output")" != "weapons.vyx: Done (6 of 3)." ] ||
   [ "$(sha256sum weapons.vyx)" != "$before" ]; then
  echo "test-windows-zip: the batch tool did not list the six lines, or changed the file" >&2
  exit 1
fi

# The batch tool ran without a display; the editor's windows would go where its Wine session
# put them, nowhere, unless that session ends first.
wineserver -w

echo "Editor from the zip, on a virtual display:"
windows_path="Z:$(tr / '\\' <<<"$folder/weapons.vyx")"
glyphs="I l 1 I l 1 ! |"
GLYPH_TEXT=$glyphs GLYPH_PICTURE=$work/glyphs-100.png "$root/scripts/window-smoke.sh" "$picture" \
  KT5_VYX_Editor.ini "$windows_path" wine "$folder/KT5_VYX_Editor.exe"
echo "Picture of the window: $picture"

echo "From the zip in a folder that may not be written, the settings in %APPDATA%:"
rm KT5_VYX_Editor.ini
if mount --bind "$folder" "$folder" 2>/dev/null; then
  read_only=$folder
  mount -o remount,bind,ro "$folder" "$folder"
  # The folder is also the current one: it must be entered anew to be seen read-only.
  cd / && cd "$folder"
  app_data=$("$root/scripts/wine-run.sh" "$WINEPREFIX" cmd /c echo '%APPDATA%' | tr -d '\r')
  windows_settings="$app_data\KT5_VYX_Editor\KT5_VYX_Editor.ini"
  status=0
  answer=$("$root/scripts/wine-run.sh" "$WINEPREFIX" KT5_VYX_Batch.exe --settings --list \
    weapons.vyx 2>&1 | tr -d '\r') || status=$?
  if [ "$status" -ne 2 ] ||
     ! grep -qF "there is no settings file \"$windows_settings\"" <<<"$answer"; then
    echo "test-windows-zip: --settings does not look for $windows_settings: $answer" >&2
    exit 1
  fi
  wineserver -w
  CLOSE_WINDOW=1 "$root/scripts/window-smoke.sh" "$work/window-read-only.png" - "" \
    wine "$folder/KT5_VYX_Editor.exe" "$windows_path"
  settings=$("$root/scripts/wine-run.sh" "$WINEPREFIX" winepath -u "$windows_settings" | tr -d '\r')
  if ! grep -qxF "FilePath=$windows_path"$'\r' "$settings" || [ -e KT5_VYX_Editor.ini ]; then
    echo "test-windows-zip: the editor did not keep its settings in $windows_settings" >&2
    exit 1
  fi
  echo "Both found and kept the settings in $windows_settings."
  cd /
  umount "$folder"
  read_only=
  cd "$folder"
else
  echo "Skipped: this user may not mount the folder read-only."
fi
wineserver -w

echo "Editor from the zip at 150 %:"
for key in 'HKCU\Control Panel\Desktop' \
           'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  "$root/scripts/wine-run.sh" "$WINEPREFIX" reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null
done
wineserver -w
SCALE_PERCENT=150 GLYPH_TEXT=$glyphs GLYPH_PICTURE=$work/glyphs-150.png \
  "$root/scripts/window-smoke.sh" "$work/window-150.png" KT5_VYX_Editor.ini "$windows_path" \
  wine "$folder/KT5_VYX_Editor.exe"
