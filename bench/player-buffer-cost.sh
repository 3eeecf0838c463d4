#!/usr/bin/env bash
# What one buffer (about 33 ms of sound) costs the player under Wine, as a share of the
# buffer's period: the player's own pump with its library from the Windows build, on the
# music of ../shared/spc or on the files and folders given.
#   bench/player-buffer-cost.sh [FILE|FOLDER...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win=${LUMIVOX_BUILD_DIR:-$root/build}/win32
[ -f "$win/CMakeCache.txt" ] || "$root/tools/build.sh" win32 >/dev/null
cmake --build "$win" --target snesapu player-buffer-cost -j "${LUMIVOX_BUILD_JOBS:-$(nproc)}" >/dev/null
. "$root/bench/song_list.sh"
list_songs "$@"
[ ${#songs[@]} -gt 0 ] || { echo "no songs to measure" >&2; exit 2; }
LUMIVOX_WIN_BUILD=$win "$root/tools/wine-run" "$win/bench/player-buffer-cost.exe" "$win/dist" "${songs[@]}" 2>&1 |
  grep -v '^X connection'
