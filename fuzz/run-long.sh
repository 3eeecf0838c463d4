#!/usr/bin/env bash
# Runs one fuzz target for a while and prints how many inputs it tried. The corpus it
# grows is kept in build/fuzz/long/TARGET and used again by the next long run; crashes
# land in build/fuzz/long/TARGET-crashes/. Builds the fuzz tree when it is missing.
# Usage: fuzz/run-long.sh TARGET MINUTES      (TARGET: parse_argument, spc_playback, ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMIVOX_BUILD_DIR:-$root/build}/fuzz
target=${1:?usage: run-long.sh TARGET MINUTES}
minutes=${2:?usage: run-long.sh TARGET MINUTES}
[ -x "$build/fuzz/${target}_fuzzer" ] || "$root/tools/build.sh" fuzz
corpus=$build/long/$target
crashes=$build/long/$target-crashes
mkdir -p "$corpus" "$crashes"
log=$build/long/$target.log
status=0
"$build/fuzz/${target}_fuzzer" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
  -artifact_prefix="$crashes/" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
# libFuzzer also keeps inputs that merely took long (slow-unit-*); those are not failures.
found=$(find "$crashes" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' \) | wc -l)
echo "$target: ${runs:-?} executions in $minutes min, corpus $(ls "$corpus" | wc -l) inputs," \
  "$found failing inputs (log: $log)"
exit $status
