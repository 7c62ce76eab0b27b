#!/usr/bin/env bash
# Times KT5_VYX_Batch on a generated VYX file (load, locate, multiply, save) against an awk
# program that does the same edit, and prints both figures.
# Usage: batch-speed.sh [BUILD_FOLDER] [MEGABYTES]   (defaults: build/release 100)
# Run it on an idle machine: other work on the same disk or cores changes the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/release}
megabytes=${2:-100}

if [ ! -f "$folder/build.ninja" ]; then
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$folder" --target KT5_VYX_Batch generate_vyx >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_file=${TMPDIR:-/tmp}/vyx-bench-${megabytes}mb.vyx
if [ ! -f "$source_file" ]; then
  "$folder/tests/support/generate_vyx" "$source_file.partial" "$megabytes" >/dev/null
  mv "$source_file.partial" "$source_file"
fi
bytes=$(stat -c %s "$source_file")

start='TAmmunitionDescriptor'
inside="WeaponDescriptionToken            = 'WTYP_SMG'"
end=']'
search='PorteeMaximale                    = '

now() { date +%s%N; }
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

# The same block rule and the same multiply in awk, streaming; its number output differs in
# digits ("%.15g"), which does not matter for the time.
cat > "$work/multiply.awk" <<'AWK'
function multiply(line,    at, head, rest, first, number) {
  at = index(line, search)
  head = substr(line, 1, at + length(search) - 1)
  rest = substr(line, at + length(search))
  first = match(rest, /[0-9.]/)
  if (first == 0) return head "0" rest
  head = head substr(rest, 1, first - 1)
  rest = substr(rest, first)
  match(rest, /^[0-9]*\.?[0-9]*([eE][-+]?[0-9]+)?/)
  number = substr(rest, 1, RLENGTH)
  return head sprintf("%.15g", number * factor) substr(rest, RLENGTH + 1)
}
BEGIN { RS = "\r\n"; ORS = "\r\n"; state = 0; held = 0 }
{
  if (state == 0 && index($0, start) > 0) state = 1
  if (state == 1 && (inside == "" || index($0, inside) > 0)) state = 2
  if (state == 0) { print; next }
  line[++held] = $0
  if (state == 2 && held > 1 && index($0, end) > 0) {
    for (i = 1; i <= held; i++) print (index(line[i], search) > 0 ? multiply(line[i]) : line[i])
    held = 0
    state = 0
  }
}
END { for (i = 1; i <= held; i++) print line[i] }
AWK
for factor in 2 0.5 2; do
  rm -f "$work/awk.vyx"
  t0=$(now)
  awk -v start="$start" -v inside="$inside" -v end="$end" -v search="$search" \
    -v factor="$factor" -f "$work/multiply.awk" "$source_file" >"$work/awk.vyx"
  t1=$(now)
  sync "$work/awk.vyx"
  t2=$(now)
  echo "awk ($(readlink -f "$(command -v awk)")): $(figures $((t1 - t0))); with fsync of its output: $(figures $((t2 - t0)))"
done
