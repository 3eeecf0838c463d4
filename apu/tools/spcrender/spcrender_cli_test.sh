#!/bin/sh
# spcrender end to end: exact lengths in both formats, bad input refused with one line on
# stderr, a non-zero status and no output file left behind; a batch (-o DIR) writes the
# same bytes as one call per song, and its bad inputs fail alone.
# Usage: spcrender_cli_test.sh SPCRENDER SHARED_SPC_DIR
set -u
render=$1
spc=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$render" --seconds 1 --raw "$spc/krom-axel-f.spc" "$work/one.raw" || fail "raw render exited $?"
[ "$(wc -c < "$work/one.raw")" -eq 128000 ] || fail "1 s raw is not 32000 frames of 4 bytes"
"$render" --seconds 0.5 "$spc/krom-axel-f.spc" "$work/half.wav" || fail "wav render exited $?"
[ "$(wc -c < "$work/half.wav")" -eq $((44 + 64000)) ] || fail "0.5 s WAV has the wrong size"
[ "$(head -c 4 "$work/half.wav")" = RIFF ] || fail "WAV lacks its RIFF header"
[ "$(tr -d '\000' < "$work/one.raw" | head -c 1 | wc -c)" -eq 1 ] || fail "raw output is all silence"

printf 'not an spc file at all, just text\n' > "$work/text.spc"
for bad in "$spc/chrono-trigger-undersea-palace-truncated.spc" "$work/text.spc" "$work/missing.spc"; do
    "$render" "$bad" "$work/out.wav" 2> "$work/err.txt"
    status=$?
    [ "$status" -ne 0 ] || fail "$bad accepted"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$bad: error is not one line"
    [ ! -e "$work/out.wav" ] && [ ! -e "$work/out.wav.partial" ] || fail "$bad left an output file"
done
"$render" --seconds x "$spc/krom-axel-f.spc" "$work/out.wav" 2>/dev/null && fail "bad --seconds accepted"
[ ! -e "$work/out.wav" ] || fail "bad option left an output file"

# A folder of songs with different tag lengths, beside a file and a folder that are no songs.
mkdir "$work/album" "$work/album/extras"
for song in puzzlen-desu-binary-fadeout spctag-bar smw-title-xid6; do
    ln -s "$spc/$song.spc" "$work/album/$song.spc"
    "$render" "$spc/$song.spc" "$work/$song.wav" || fail "single render of $song exited $?"
done
printf 'liner notes\n' > "$work/album/notes.txt"
"$render" --jobs 2 -o "$work/batch" "$work/album" 2> "$work/err.txt" || fail "batch exited $?"
[ ! -s "$work/err.txt" ] || fail "batch printed: $(cat "$work/err.txt")"
[ "$(ls "$work/batch" | tr '\n' ' ')" = "puzzlen-desu-binary-fadeout.wav smw-title-xid6.wav spctag-bar.wav " ] ||
    fail "batch outputs: $(ls "$work/batch" | tr '\n' ' ')"
for song in puzzlen-desu-binary-fadeout spctag-bar smw-title-xid6; do
    cmp -s "$work/$song.wav" "$work/batch/$song.wav" || fail "batch $song differs from its single render"
done

# Bad inputs among good ones: each reported on a line naming it, the good ones still
# rendered, and a failing status. Two inputs of one name cannot share an output.
mkdir "$work/empty"
"$render" --seconds 1 --raw -o "$work/mixed" "$work/missing.spc" "$spc/krom-twinkle.spc" \
    "$work/text.spc" "$work/empty" "$work/album/spctag-bar.spc" "$spc/spctag-bar.spc" \
    "$spc/chrono-trigger-undersea-palace-truncated.spc" 2> "$work/err.txt"
[ $? -eq 1 ] || fail "a batch with bad inputs did not exit 1"
for bad in missing.spc text.spc empty "$spc/spctag-bar.spc" undersea-palace-truncated.spc; do
    grep -q "$bad" "$work/err.txt" || fail "no error names $bad"
done
[ "$(ls "$work/mixed" | tr '\n' ' ')" = "krom-twinkle.raw spctag-bar.raw " ] ||
    fail "mixed batch outputs: $(ls "$work/mixed" | tr '\n' ' ')"
"$render" --seconds 1 --raw "$spc/krom-twinkle.spc" "$work/twinkle.raw"
cmp -s "$work/twinkle.raw" "$work/mixed/krom-twinkle.raw" || fail "raw batch output differs"
"$render" -o "$work/none" 2>/dev/null
[ $? -eq 2 ] || fail "-o without inputs is not a usage error"

[ "$failures" -eq 0 ] && echo "spcrender: all checks passed"
exit "$failures"
