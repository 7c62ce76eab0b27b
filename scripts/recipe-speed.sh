#!/usr/bin/env bash
# A ten-step recipe (bench/ten-steps.toml) over the generated 3,000-file folder (about 70 MB),
# from start to the last file in place, with KT5_VYX_Batch --recipe and with the same ten edits
# made by mawk, one run per step over all files (scripts/vyx-recipe-step.awk); also the
# tool's --dry-run. Each run starts from a fresh copy of the folder, synced; the tool's and
# awk's runs take turns, RUNS times each, on all cores and pinned to two (taskset -c 0,1).
# Where the window is built, the recipe window's "Run on a folder..." takes its turn too (one
# run of build/.../bench/vyx_window_benchmarks' BM_RecipeWindowFolderRun, offscreen, from the
# click to the report shown), with the progress window's longest gap between paints and the
# event loop's longest delay; and at the end its preview of the recipe on a 5 MB file.
# Prints every time, the medians, the ratios to awk and of the window to the tool, and the
# tool's peak memory.
# Usage: recipe-speed.sh [BUILD_FOLDER] [RUNS]   (defaults: build/release 5)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/release}
runs=${2:-5}
if ! command -v mawk >/dev/null || ! command -v taskset >/dev/null; then
  echo "mawk or taskset is missing: run scripts/setup.sh" >&2
  exit 1
fi
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$folder" --target KT5_VYX_Batch generate_vyx_folder >/dev/null
window_bench=
if cmake --build "$folder" --target vyx_window_benchmarks >/dev/null 2>&1; then
  window_bench=$folder/bench/vyx_window_benchmarks
fi

source_folder=${TMPDIR:-/tmp}/vyx-bench-folder
if [ ! -d "$source_folder" ]; then
  "$folder/tests/support/generate_vyx_folder" "$source_folder.partial" >/dev/null
  mv "$source_folder.partial" "$source_folder"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Folder: $source_folder, $(find "$source_folder" -type f | wc -l) files," \
  "$(find "$source_folder" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }') bytes"

now() { date +%s%N; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.0f", ns / 1e6 }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fresh() { rm -rf "$work/mod"; cp -r "$source_folder" "$work/mod"; sync; }

# The ten steps of bench/ten-steps.toml: start, inside, search, action, value.
steps=(
  "is TAmmunitionDescriptor|'WTYP_SMG'|PorteeMaximale                    = |multiply|0.5"
  "is TAmmunitionDescriptor|'WTYP_MG'|SupplyCost                        = |set|12"
  "is TAmmunitionDescriptor|'WTYP_RIFLE'|Puissance                         = |add|5"
  "is TAmmunitionDescriptor|'WTYP_SNIPER'|DispersionAtMaxRange              = |at_most|50"
  "is TAmmunitionDescriptor|'WTYP_MORTAR'|NbTirParSalves                    = |at_least|4"
  "is TSoundDescriptor||Volume                            = |multiply|0.8"
  "is TAmmunitionDescriptor||'flamme'|replace|'feu'"
  "is TAmmunitionDescriptor|'WTYP_HOWITZER'|TempsEntreDeuxSalves              = |multiply|1.2"
  "is TAmmunitionDescriptor||Caliber                           = '9mm'|replace|Caliber                           = '9x19mm'"
  "is TAmmunitionDescriptor|'WTYP_AT'|Puissance                         = |at_least|200"
)

run_awk() {  # $1: the command prefix (empty or taskset)
  local input=$work/mod output
  (cd "$input" && find . -type f | sort) >"$work/files"
  for index in "${!steps[@]}"; do
    IFS='|' read -r start inside search action value <<<"${steps[$index]}"
    output=$work/awk-$index
    rm -rf "$output"
    (cd "$input" && find . -type d) | (mkdir -p "$output" && cd "$output" && xargs mkdir -p)
    (cd "$input" && $1 mawk -v start="$start" -v inside="$inside" -v search="$search" \
      -v action="$action" -v value="$value" -v indir=. -v outdir="$output" \
      -f "$OLDPWD/scripts/vyx-recipe-step.awk" $(cat "$work/files"))
    [ "$input" = "$work/mod" ] || rm -rf "$input"
    input=$output
  done
  sync
  rm -rf "$input"
}

# One run of a window benchmark; prints its time in ns, then its counters as NAME=VALUE.
run_window() {  # $1: the command prefix (empty or taskset), $2: the benchmark's name
  QT_QPA_PLATFORM=offscreen $1 "$window_bench" --benchmark_filter="^$2/" 2>/dev/null |
    awk -v name="$2" 'index($1, name "/") == 1 {
      printf "%.0f", $2 * ($3 == "ms" ? 1e6 : $3 == "us" ? 1e3 : 1)
      for (i = 7; i <= NF; i++) printf " %s", $i
      print ""
    }'
}

declare -A times
declare -A longest
for run in $(seq "$runs"); do
  for pin in "" "taskset -c 0,1"; do
    key=${pin:+pinned}
    key=${key:-all}
    fresh
    t0=$(now)
    /usr/bin/time -f %M -o "$work/peak" $pin "$folder/batch/KT5_VYX_Batch" \
      --recipe bench/ten-steps.toml "$work/mod" >/dev/null
    times[tool_$key]+=" $(($(now) - t0))"
    peak=$(cat "$work/peak")
    fresh
    t0=$(now)
    $pin "$folder/batch/KT5_VYX_Batch" --recipe bench/ten-steps.toml --dry-run "$work/mod" \
      >/dev/null
    times[dry_$key]+=" $(($(now) - t0))"
    fresh
    t0=$(now)
    run_awk "$pin"
    times[awk_$key]+=" $(($(now) - t0))"
    if [ -n "$window_bench" ]; then
      read -r ns counters <<<"$(run_window "$pin" BM_RecipeWindowFolderRun)"
      times[window_$key]+=" $ns"
      for counter in $counters; do
        name=${counter%%=*}
        value=${counter#*=}
        case $name in longest_*)
          longest[$key$name]=$(awk -v a="${longest[$key$name]:-0}" -v b="$value" \
            'BEGIN { print (b + 0 > a + 0) ? b : a }') ;;
        esac
      done
    fi
  done
done

for key in all pinned; do
  label=$([ $key = all ] && echo "all cores" || echo "2 cores (taskset -c 0,1)")
  tool=$(median ${times[tool_$key]})
  dry=$(median ${times[dry_$key]})
  awk_ns=$(median ${times[awk_$key]})
  echo "$label, $runs runs each, in turn; times in ms:"
  printf '  KT5_VYX_Batch --recipe:   median %5s ms  (%s)\n' "$(ms "$tool")" \
    "$(for t in ${times[tool_$key]}; do printf '%s ' "$(ms "$t")"; done)"
  printf '  KT5_VYX_Batch --dry-run:  median %5s ms  (%s)\n' "$(ms "$dry")" \
    "$(for t in ${times[dry_$key]}; do printf '%s ' "$(ms "$t")"; done)"
  printf '  mawk, ten runs:           median %5s ms  (%s)\n' "$(ms "$awk_ns")" \
    "$(for t in ${times[awk_$key]}; do printf '%s ' "$(ms "$t")"; done)"
  echo "  ratio tool / awk: $(awk -v a="$tool" -v b="$awk_ns" 'BEGIN { printf "%.3f", a / b }')"
  if [ -n "$window_bench" ]; then
    window=$(median ${times[window_$key]})
    printf '  recipe window, folder run: median %5s ms  (%s)\n' "$(ms "$window")" \
      "$(for t in ${times[window_$key]}; do printf '%s ' "$(ms "$t")"; done)"
    echo "  ratio window / tool: $(awk -v a="$window" -v b="$tool" 'BEGIN { printf "%.3f", a / b }')"
    echo "  progress window's longest gap between paints: ${longest[${key}longest_repaint_gap_ms]} ms;" \
      "event loop's longest delay: ${longest[${key}longest_event_delay_ms]} ms"
  fi
done
if [ -n "$window_bench" ]; then
  read -r ns _ <<<"$(run_window "" BM_RecipeWindowPreviewTenSteps5MB)"
  echo "Recipe window, preview of the ten steps on a 5 MB file: $(ms "$ns") ms (mean of 10)"
fi
echo "Peak memory of the tool's last run: $((peak / 1024)) MB; largest file: $(find "$source_folder" -type f -printf '%s\n' | sort -n | tail -1) bytes"
