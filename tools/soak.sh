#!/usr/bin/env bash
# Soak run: HOURS of output rendered through the emulation library's exported entry points,
# as the player drives them, over the real songs of the shared test data (every format,
# random option changes, seeks, restarts and loads between buffers), split over JOBS
# processes with different seeds. Each process checks every buffer and that its memory
# stays flat; the figures of each are printed. Runs the soak driver of the release tree.
# Usage: tools/soak.sh HOURS [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMIVOX_BUILD_DIR:-$root/build}/release
hours=${1:?usage: tools/soak.sh HOURS [JOBS]}
jobs=${2:-1}
songs=${LUMIVOX_SHARED_DIR:-$root/../shared}/spc
"$root/tools/build.sh" release >/dev/null
share=$(python3 -c "print($hours / $jobs)")
pids=()
for j in $(seq 1 "$jobs"); do
  "$build/fuzz/soak-playback" --hours "$share" --seed "$j" "$songs" >"$build/soak-$j.log" 2>&1 &
  pids+=($!)
done
status=0
for j in $(seq 1 "$jobs"); do
  wait "${pids[$((j - 1))]}" || { status=1; echo "process $j failed:"; }
  sed "s/^/[$j] /" "$build/soak-$j.log" | tail -3
done
exit $status
