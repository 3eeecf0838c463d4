#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test (native, short fuzz runs,
# under Wine, end to end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
build=${LUMIVOX_BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)
status=0
ctest --test-dir "$build/native" --output-on-failure -j "$jobs" || status=1
# Each fuzz target for a short fixed number of inputs.
ctest --test-dir "$build/fuzz" --output-on-failure -j "$jobs" || status=1
export LUMIVOX_WIN_BUILD="$build/win32"
. "$root/tools/wine-env.sh"
lumivox_prepare_prefix
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --test-dir "$build/win32" --output-on-failure -j "$jobs" || status=1
exit $status
