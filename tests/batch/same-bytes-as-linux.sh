#!/usr/bin/env bash
# KT5_VYX_Batch built for Windows and run under Wine must save the same bytes, print the same
# report and end with the same status as the Linux build, for the same command lines on a
# real-sized generated file.
# Usage: same-bytes-as-linux.sh LINUX_BUILD WINDOWS_PROGRAM WINE_FOLDER WORK_FOLDER
set -euo pipefail
linux_build=$1
windows_program=$2
wine_folder=$3
work=$4
wine_run="$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run.sh"

rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
"$linux_build/tests/support/generate_vyx" "$work/source.vyx" 50 12 >/dev/null
cp "$work/source.vyx" "$work/linux/data.vyx"
cp "$work/source.vyx" "$work/windows/data.vyx"

texts=(--start TAmmunitionDescriptor --inside "WeaponDescriptionToken            = 'WTYP_SMG'"
       --end ']' --search 'PorteeMaximale                    = ')
# Each command line runs on the result of the one before, in both folders alike; the file is
# named relative to the folder, so that the reports are the same text too.
command_lines=(
  "--multiply 1.1"
  "--multiply 0.3 --verbose"
  "--replace PorteeMaximale_______________=_ --dry-run"
  "--multiply 1e4000"
)
failed=0
for line in "${command_lines[@]}"; do
  read -r -a action <<<"$line"
  (cd "$work/linux" && set +e
   "$linux_build/batch/KT5_VYX_Batch" "${texts[@]}" "${action[@]}" data.vyx >out 2>errors
   echo $? >status)
  (cd "$work/windows" && set +e
   "$wine_run" "$wine_folder" "$windows_program" "${texts[@]}" "${action[@]}" data.vyx >out 2>errors
   echo $? >status)
  for result in data.vyx out errors status; do
    if ! cmp -s "$work/linux/$result" "$work/windows/$result"; then
      echo "$line: $result differs between Linux and Windows"
      cmp "$work/linux/$result" "$work/windows/$result" | head -3 || true
      failed=1
    fi
  done
  echo "$line: status $(cat "$work/linux/status"), $(wc -c <"$work/linux/out") bytes of report," \
       "$(wc -c <"$work/linux/data.vyx") bytes saved"
done
[ "$failed" -eq 0 ] && rm -rf "$work"
exit "$failed"
