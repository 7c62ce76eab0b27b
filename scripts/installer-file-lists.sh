#!/usr/bin/env bash
# Writes the two lists that the Windows installer is compiled with, from the release folder:
# the files to install, folder by folder, and the same files and folders to remove, the deepest
# first, so that the uninstaller removes exactly what was installed.
# Usage: installer-file-lists.sh RELEASE_FOLDER INSTALL_LIST UNINSTALL_LIST
set -euo pipefail
release=$(realpath "$1") install=$2 uninstall=$3
windows() { tr / '\\' <<<"$1"; }
folders=$(cd "$release" && find . -mindepth 1 -type d -printf '%P\n' | sort)
{
  printf '\n%s\n' "$folders" | while IFS= read -r folder; do
    echo "SetOutPath \"\$INSTDIR${folder:+\\$(windows "$folder")}\""
    find "$release/$folder" -mindepth 1 -maxdepth 1 -type f | sort | sed 's/.*/File "&"/'
  done
  echo 'SetOutPath "$INSTDIR"'
} >"$install"
{
  (cd "$release" && find . -type f -printf '%P\n' | sort) | while IFS= read -r file; do
    echo "Delete \"\$INSTDIR\\$(windows "$file")\""
  done
  sort -r <<<"$folders" | while IFS= read -r folder; do
    [ -n "$folder" ] && echo "RMDir \"\$INSTDIR\\$(windows "$folder")\""
  done
} >"$uninstall"
