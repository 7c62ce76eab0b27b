#!/usr/bin/env bash
# The whole job (Load, Locate, multiply by 1.1, Save with fsync) on a generated VYX file, three
# ways in one run: through the window (offscreen, each step up to its painted result), with
# KT5_VYX_Batch, and with mawk running the same job as a streaming program. Prints each time and
# its ratio to mawk's, the window's steps one by one, and the peak memory per file byte.
# Usage: awk-speed.sh [BUILD_FOLDER] [MEGABYTES]   (defaults: build/release 100; the window's
# figures are for 100 MB whatever MEGABYTES says). Run it on an idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/release}
megabytes=${2:-100}

if ! command -v mawk >/dev/null; then
  echo "mawk is missing: run scripts/setup.sh" >&2
  exit 1
fi
source scripts/speed-fixture.sh KT5_VYX_Batch generate_vyx vyx_window_benchmarks
# The middle one of three times in nanoseconds.
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.0f", ns / 1e6 }'; }

echo "File: $source_file, $bytes bytes"

awk_times=()
for run in 1 2 3; do
  t0=$(now)
  mawk -v start="$start" -v inside="$inside" -v end="$end" -v search="$search" \
    -v factor=1.1 -f scripts/vyx-multiply.awk "$source_file" >"$work/awk.vyx"
  sync "$work/awk.vyx"
  awk_times+=($(($(now) - t0)))
done
awk_ns=$(median "${awk_times[@]}")

batch_times=()
for run in 1 2 3; do
  cp "$source_file" "$work/batch.vyx"
  sync "$work/batch.vyx"
  t0=$(now)
  /usr/bin/time -f %M -o "$work/batch-peak" "$folder/batch/KT5_VYX_Batch" --start "$start" \
    --inside "$inside" --end "$end" --search "$search" --multiply 1.1 "$work/batch.vyx" >/dev/null
  batch_times+=($(($(now) - t0)))
done
batch_ns=$(median "${batch_times[@]}")
batch_peak=$(awk -v kb="$(cat "$work/batch-peak")" -v bytes="$bytes" 'BEGIN { printf "%.2f", kb * 1024 / bytes }')

ratio() { awk -v a="$1" -v b="$awk_ns" 'BEGIN { printf "%.2f", a / b }'; }
echo "mawk (job and fsync):          $(ms "$awk_ns") ms"
echo "KT5_VYX_Batch (whole job):     $(ms "$batch_ns") ms  = $(ratio "$batch_ns") x mawk, peak memory $batch_peak x the file"

if [ "$megabytes" = 100 ]; then
  "$folder/bench/vyx_window_benchmarks" --benchmark_filter='BM_WindowWholeJob100MB' \
    >"$work/window.txt" 2>/dev/null
  counter() { sed -n "s/.*$1=\([0-9.]*\)\([km]\?\).*/\1 \2/p" "$work/window.txt" | head -1 |
    awk '{ v = $1; if ($2 == "k") v *= 1000; printf "%.0f", v }'; }
  load=$(counter load_ms) locate=$(counter locate_ms) apply=$(counter apply_ms) save=$(counter save_ms)
  total_ns=$(((load + locate + apply + save) * 1000000))
  peak=$(sed -n 's/.*peak_rss_per_file_byte=\([0-9.]*\).*/\1/p' "$work/window.txt" | head -1)
  echo "Window (whole job):            $(ms "$total_ns") ms  = $(ratio "$total_ns") x mawk, peak memory $peak x the file"
  echo "  Load $load ms, Locate $locate ms, Apply $apply ms, Save $save ms"
fi
