#!/usr/bin/env bash
# Renders the same songs with game-music-emu and with our core (the release build) in one
# run and prints, per song and in total, the times (best of N runs), the instructions
# callgrind counts for the rendering alone (steady on a noisy machine), and both ratios
# ours/gme: below 1.0 we are faster.
# Usage: bench/render-vs-gme.sh [--seconds S] [--repeat N] [--callgrind-seconds S] [FILE|FOLDER...]
# Without paths it measures the songs in ../shared/spc; a folder stands for its .spc files.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
seconds=60 repeat=3 cg_seconds=10
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --callgrind-seconds) cg_seconds=$2; shift 2 ;;
    *) break ;;
  esac
done
. "$(dirname "${BASH_SOURCE[0]}")/song_list.sh"
list_songs "$@"
[ ${#songs[@]} -gt 0 ] || { echo "no songs to measure" >&2; exit 2; }
bench="$release/apu/tools/render-bench/render-bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "wall clock: $seconds s of each song, best of $repeat; callgrind: $cg_seconds s of each song"
"$bench" --seconds "$seconds" --repeat "$repeat" "${songs[@]}" | tail -n +2 | grep -v '^TOTAL ' >"$work/wall"

if command -v valgrind >/dev/null; then
  # One run per song and side, several at once: instruction counts do not depend on the load.
  count() {  # count SIDE INDEX SONG: instructions of that side's rendering of SONG
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.$2.$1" --toggle-collect="*time_$1*" \
      "$bench" --only "$1" --seconds "$cg_seconds" "$3" >/dev/null 2>&1 || true
    awk '/^summary:/ { print $2 }' "$work/cg.$2.$1" >"$work/count.$2.$1" 2>/dev/null || true
  }
  export -f count
  export bench cg_seconds work
  for i in "${!songs[@]}"; do printf '%s\0%s\0%s\0%s\0%s\0%s\0' gme "$i" "${songs[$i]}" ours "$i" "${songs[$i]}"; done |
    xargs -0 -n 3 -P "${LUMIVOX_BENCH_JOBS:-$(nproc)}" bash -c 'count "$@"' _
  for i in "${!songs[@]}"; do
    printf '%s %s %s\n' "$(basename "${songs[$i]}")" "$(cat "$work/count.$i.gme" 2>/dev/null || echo 0)" \
      "$(cat "$work/count.$i.ours" 2>/dev/null || echo 0)"
  done >"$work/counts"
else
  echo "(valgrind not found: no instruction counts)"
  : >"$work/counts"
fi

awk 'NR == FNR { gi[$1] = $2; oi[$1] = $3; next }
  function ratio(a, b) { return b > 0 ? sprintf("%.3f", a / b) : "-" }
  BEGIN { printf "%-46s %8s %8s %6s %10s %10s %6s\n", "song", "gme s", "ours s", "wall", "gme Mi", "ours Mi", "instr" }
  {
    g = gi[$1] / 1e6; o = oi[$1] / 1e6
    printf "%-46s %8.3f %8.3f %6s %10.1f %10.1f %6s\n", $1, $2, $3, ratio($3, $2), g, o, ratio(o, g)
    tg += $2; to += $3; tgi += g; toi += o
    r = $2 > 0 ? $3 / $2 : 0; if (r > worst) { worst = r; worst_song = $1 }
    r = g > 0 ? o / g : 0; if (r > worst_i) { worst_i = r; worst_i_song = $1 }
  }
  END {
    printf "%-46s %8.3f %8.3f %6s %10.1f %10.1f %6s\n", "TOTAL", tg, to, ratio(to, tg), tgi, toi, ratio(toi, tgi)
    printf "slowest song against gme: %s (wall %.3f), %s (instructions %.3f)\n", worst_song, worst, worst_i_song, worst_i
  }' "$work/counts" "$work/wall"
