#!/usr/bin/env bash
# Times KT5_VYX_Batch on a generated VYX file (load, locate, multiply, save) against an awk
# program that does the same edit, and prints both figures.
# Usage: batch-speed.sh [BUILD_FOLDER] [MEGABYTES]   (defaults: build/release 100)
# Run it on an idle machine: other work on the same disk or cores changes the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/release}
megabytes=${2:-100}

source scripts/speed-fixture.sh KT5_VYX_Batch generate_vyx
# Prints milliseconds and MB/s (decimal megabytes) for a time in nanoseconds.
figures() { awk -v ns="$1" -v bytes="$bytes" 'BEGIN { printf "%7.0f ms  %6.0f MB/s", ns / 1e6, bytes / 1e6 / (ns / 1e9) }'; }

echo "File: $source_file, $bytes bytes"

# Doubling and halving in turn gives every run the same work.
cp "$source_file" "$work/batch.vyx"
sync
for factor in 2 0.5 2 0.5 2; do
  t0=$(now)
  "$folder/batch/KT5_VYX_Batch" --start "$start" --inside "$inside" --end "$end" \
    --search "$search" --multiply "$factor" "$work/batch.vyx" >/dev/null
  t1=$(now)
  echo "KT5_VYX_Batch (load, locate, multiply, save with fsync): $(figures $((t1 - t0)))"
done

# The same block rule and the same multiply in awk, streaming.
for factor in 2 0.5 2; do
  rm -f "$work/awk.vyx"
  t0=$(now)
  awk -v start="$start" -v inside="$inside" -v end="$end" -v search="$search" \
    -v factor="$factor" -f scripts/vyx-multiply.awk "$source_file" >"$work/awk.vyx"
  t1=$(now)
  sync "$work/awk.vyx"
  t2=$(now)
  echo "awk ($(readlink -f "$(command -v awk)")): $(figures $((t1 - t0))); with fsync of its output: $(figures $((t2 - t0)))"
done
