#!/usr/bin/env bash
# Converting a soundtrack: eight songs rendered by one spcrender call (one song per core)
# against eight calls one after the other, both in this run, at the player's output format.
#   bench/spcrender_batch.sh [FILE|FOLDER...]   (the first eight; default: ../shared/spc)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
spcrender="$release/apu/tools/spcrender/spcrender"
format=(--rate 44100 --hq)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/songs"
. "$root/bench/song_list.sh"
list_songs "$@"
for f in "${songs[@]:0:8}"; do ln -s "$(realpath "$f")" "$work/songs/$(basename "$f")"; done
count=$(ls "$work/songs" | wc -l)
[ "$count" -gt 0 ] || { echo "no songs to render" >&2; exit 2; }

now() { date +%s.%N; }
start=$(now)
"$spcrender" "${format[@]}" -o "$work/batch" "$work/songs" 2>/dev/null
batch=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
serial=0 longest=0
for f in "$work/songs"/*; do
  start=$(now)
  "$spcrender" "${format[@]}" "$f" "$work/$(basename "$f" .spc).wav"
  took=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')
  serial=$(awk -v s="$serial" -v t="$took" 'BEGIN { print s + t }')
  longest=$(awk -v l="$longest" -v t="$took" 'BEGIN { print (t > l ? t : l) }')
done
seconds=$(for f in "$work"/*.wav; do stat -c %s "$f"; done | awk '{ s += ($1 - 44) / 176400 } END { printf "%.0f", s }')

echo "$count songs, $seconds s of music, on $(nproc) cores"
printf 'one call with -o:   %.3f s\n' "$batch"
printf '%d calls in a row:   %.3f s\n' "$count" "$serial"
# A song is rendered by one thread, so one call cannot beat its longest song.
printf 'longest song alone: %.3f s\n' "$longest"
awk -v a="$batch" -v b="$serial" 'BEGIN { printf "ratio one call / in a row: %.3f (%.1fx faster)\n", a / b, b / a }'
