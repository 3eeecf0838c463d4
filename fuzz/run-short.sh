#!/usr/bin/env bash
# One short, repeatable fuzz run: the target starts from its seeds alone, with a fixed
# random seed and a fixed number of executions. New inputs and any crash go to WORK.
# Usage: run-short.sh FUZZER SEEDS WORK RUNS
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work/found" "$work/crashes"
exec "$fuzzer" -seed=1 -runs="$runs" -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$work/found" "$seeds"
