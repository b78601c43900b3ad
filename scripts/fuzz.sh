#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DSIMMERLOK_FUZZ=ON, in build/fuzz) and runs each one for the given
# number of seconds, one after the other, then prints each target's executions and speed.
#   scripts/fuzz.sh 1800                      # half an hour per target
#   scripts/fuzz.sh 600 -runs=10000000        # extra arguments go to every target (libFuzzer flags)
# New inputs collect in build/fuzz/tests/fuzz/corpus/<target>; a crash leaves
# build/fuzz/tests/fuzz/crash-<target>-* and stops the script. Reproduce one with
#   build/fuzz/tests/fuzz/fuzz_<target> <crash file>
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUN_SECONDS="${1:?usage: scripts/fuzz.sh SECONDS [libFuzzer flags...]}"
shift
BUILD="${FUZZ_BUILD:-$ROOT/build/fuzz}"
# Every tests/fuzz/<name>_fuzz.cpp is a target, as tests/fuzz/CMakeLists.txt finds them.
TARGETS=()
for source in "$ROOT"/tests/fuzz/*_fuzz.cpp; do
  name="${source##*/}"
  TARGETS+=("${name%_fuzz.cpp}")
done

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIMMERLOK_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

OUT="$BUILD/tests/fuzz"
summary=""
for target in "${TARGETS[@]}"; do
  echo "=== fuzz_$target for $RUN_SECONDS s ==="
  mkdir -p "$OUT/corpus/$target"
  "$OUT/fuzz_$target" -max_total_time="$RUN_SECONDS" -print_final_stats=1 \
      -artifact_prefix="$OUT/crash-$target-" "$OUT/corpus/$target" "$ROOT/tests/fuzz/corpus/$target" "$@" \
      2>"$OUT/fuzz_$target.log" || { tail -n 40 "$OUT/fuzz_$target.log"; exit 1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/fuzz_$target.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$OUT/fuzz_$target.log")
  summary+="$(printf '%-14s %12s executions %8s exec/s' "$target" "$runs" "$speed")"$'\n'
done
echo "=== no crash, leak or sanitizer report ==="
printf '%s' "$summary"
