#!/usr/bin/env bash
# What one buffer (about 33 ms of sound) costs the player under Wine, as a share of the
# buffer's period: the player's own pump with its library from the Windows build, on the
# songs of ../shared/spc or on the files and folders given.
#   bench/player-buffer-cost.sh [FILE|FOLDER...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win=${LUMIVOX_BUILD_DIR:-$root/build}/win32
[ -f "$win/CMakeCache.txt" ] || "$root/tools/build.sh" win32 >/dev/null
cmake --build "$win" --target snesapu player-buffer-cost -j "${LUMIVOX_BUILD_JOBS:-$(nproc)}" >/dev/null
songs=()
[ $# -gt 0 ] || set -- "$root/../shared/spc"
for path in "$@"; do
  if [ -d "$path" ]; then
    # Tag fixtures and damaged files are not music.
    while IFS= read -r f; do songs+=("$f"); done < <(find "$path" -maxdepth 1 -type f -iname '*.spc' \
      ! -name 'spctag-*' ! -name '*-truncated.spc' | sort)
  else
    songs+=("$path")
  fi
done
LUMIVOX_WIN_BUILD=$win "$root/tools/wine-run" "$win/bench/player-buffer-cost.exe" "$win/dist" "${songs[@]}" 2>&1 |
  grep -v '^X connection'
