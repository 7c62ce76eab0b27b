#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build/fuzz, then either
#   scripts/fuzz.sh --regress [TARGET...]   runs each target once over its seeds and past findings
#                                           (what the test suite does; takes seconds), or
#   scripts/fuzz.sh [SECONDS] [TARGET...]   fuzzes each target for SECONDS (default 60), one after
#                                           another, or FUZZ_JOBS at a time (at most 2), at low
#                                           priority, and prints executions, corpus size and
#                                           findings per target (FUZZ_FORK=1: go on past
#                                           findings, for a target that keeps hitting one).
# TARGET is a name such as number_reader (all targets when none is given). The growing corpus
# stays in build/fuzz/corpus/TARGET; new findings go to build/fuzz/findings/TARGET, and belong in
# tests/fuzz/findings/TARGET once the fault they show is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

all_targets=(text_file number_reader number_format ini_document pascal_tokenizer block_locator
             bracket_scanner apply_rules)

regress=false
seconds=60
if [ "${1:-}" = "--regress" ]; then
  regress=true
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${all_targets[@]}")
fi

build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVYX_BUILD_FUZZERS=ON -DVYX_BUILD_APP=OFF \
    -DVYX_BUILD_TESTS=OFF -DVYX_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="-O1 -g" >/dev/null
fi
cmake --build "$build" -j 2 --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

if $regress; then
  shopt -s nullglob
  for target in "${targets[@]}"; do
    inputs=(tests/fuzz/seeds/"$target"/* tests/fuzz/findings/"$target"/*)
    if [ ${#inputs[@]} -eq 0 ]; then
      echo "fuzz_$target: no seeds"  # without inputs libFuzzer would start fuzzing
      exit 1
    fi
    log=$build/regress-$target.log
    if "$build/tests/fuzz/fuzz_$target" "${inputs[@]}" >"$log" 2>&1; then
      echo "fuzz_$target: ${#inputs[@]} seeds and past findings pass"
    else
      cat "$log"
      echo "fuzz_$target: FAILED on an input above"
      exit 1
    fi
  done
  exit 0
fi

fuzz_one() {
  local target=$1
  local corpus=$build/corpus/$target findings=$build/findings/$target
  local log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  : >"$log"
  # One process for the whole time, started again after a finding with the time that is left:
  # libFuzzer's fork mode would pay the start-up of a fresh process every few seconds.
  local started=$SECONDS executions=0 left=$seconds
  while [ "$left" -gt 0 ]; do
    # FUZZ_FORK=1 keeps one run going past findings instead, for a target that keeps hitting a
    # known fault; each job then starts a process of its own.
    nice -n 19 "$build/tests/fuzz/fuzz_$target" -max_total_time="$left" -print_final_stats=1 \
      -artifact_prefix="$findings/" -timeout=10 \
      ${FUZZ_FORK:+-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1} \
      "$corpus" "tests/fuzz/seeds/$target" >"$log.run" 2>&1 || true
    cat "$log.run" >>"$log"
    local run
    run=$(grep -oE '^#[0-9]+' "$log.run" | tail -n 1 | tr -dc '0-9' || true)
    executions=$((executions + ${run:-0}))
    left=$((seconds - (SECONDS - started)))
  done
  rm -f "$log.run"
  printf '%-16s %10s executions in %ss, corpus %s inputs, findings %s\n' "$target" \
    "$executions" "$((SECONDS - started))" "$(find "$corpus" -type f | wc -l)" \
    "$(find "$findings" -type f | wc -l)"
}

jobs=${FUZZ_JOBS:-1}
[ "$jobs" -gt 2 ] && jobs=2
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
