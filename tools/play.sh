#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lumivox under Wine: tools/play.sh [FILE.spc]
# Without a file it plays the project's demo song.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" win32
build=${LUMIVOX_BUILD_DIR:-$root/build}
export LUMIVOX_WIN_BUILD="$build/win32"
. "$root/tools/wine-env.sh"
lumivox_prepare_prefix
exec "$root/tools/start-lumivox.sh" "$build/win32/dist" "$@"
