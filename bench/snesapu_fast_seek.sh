#!/usr/bin/env bash
# Fast seek over 60 s against rendering those 60 s, measured in this run: at 32,000 Hz (no
# rate conversion) and as the player renders by default (44,100 Hz, the better converter);
# the goal is a ratio of at most 0.25. Fast seek is exact, so it still runs the processor,
# the envelopes, every BRR decoder and the echo; the slow seek is shown for comparison.
#   bench/snesapu_fast_seek.sh [song.spc]
set -euo pipefail
. "$(dirname "$0")/snesapu_common.sh"
render=$("$timing" "$song" render 60 32000)
player=$("$timing" "$song" render 60 44100 hq)
fast=$("$timing" "$song" seek 60 fast)
slow=$("$timing" "$song" seek 60 slow)
echo "render 60 s at 32000 Hz:       ${render} s"
echo "render 60 s at 44100 Hz (hq):  ${player} s"
echo "fast seek 60 s:  ${fast} s   ratio $(ratio "$fast" "$render") (32000 Hz), $(ratio "$fast" "$player") (44100 Hz hq)"
echo "slow seek 60 s:  ${slow} s   ratio $(ratio "$slow" "$render") (32000 Hz), $(ratio "$slow" "$player") (44100 Hz hq)"
