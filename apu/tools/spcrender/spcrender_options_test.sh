#!/usr/bin/env bash
# spcrender's output options: each bad value is refused with one line naming the option and
# its range (and no file); good values give files of the expected format and length.
#   spcrender_options_test.sh SPCRENDER SHARED_DIR
set -u
tool=$1 song=$2/spc/krom-twinkle.spc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

while read -r option value; do
  err=$("$tool" "$option" "$value" "$song" "$work/out.wav" 2>&1 >/dev/null)
  code=$?
  first=$(printf '%s\n' "$err" | head -n 1)
  [ "$code" -eq 2 ] || fail "$option $value: exit code $code, expected 2"
  case "$first" in
    "spcrender: $option needs "*) ;;
    *) fail "$option $value: message '$first' does not name the option" ;;
  esac
  [ ! -e "$work/out.wav" ] || fail "$option $value: left a file behind"
done <<'BAD'
--rate 999
--rate 192001
--rate 44.1k
--bits 12
--channels 0
--interpolation sinc
--option louder
--speed 6
--speed 801
--pitch 7999
--pitch 131073
--separation 101
--feedback -1
--amp 1601
--mute 256
--fade -1
--seconds -2
--jobs 0
BAD

# options... | expected bytes of data | WAV format tag, channels, rate, bits
while read -r expected tag channels rate bits args; do
  # shellcheck disable=SC2086
  if ! "$tool" $args "$song" "$work/out.wav" 2>"$work/err"; then
    fail "$args: refused: $(cat "$work/err")"
    continue
  fi
  size=$(($(stat -c %s "$work/out.wav") - 44))
  [ "$size" -eq "$expected" ] || fail "$args: $size data bytes, expected $expected"
  header=$(od -An -tu2 -j20 -N4 "$work/out.wav" | tr -s ' ')
  [ "$header" = " $tag $channels" ] || fail "$args: format tag and channels '$header', expected '$tag $channels'"
  got_rate=$(od -An -tu4 -j24 -N4 "$work/out.wav" | tr -d ' ')
  got_bits=$(od -An -tu2 -j34 -N2 "$work/out.wav" | tr -d ' ')
  [ "$got_rate/$got_bits" = "$rate/$bits" ] || fail "$args: $got_rate Hz $got_bits bits, expected $rate/$bits"
  rm -f "$work/out.wav"
done <<'GOOD'
64000 1 1 32000 8 --seconds 2 --bits 8 --channels 1
352800 1 2 44100 16 --seconds 2 --rate 44100 --hq
576000 1 2 48000 24 --seconds 2 --rate 48000 --bits 24
8000 1 2 1000 16 --seconds 2 --rate 1000
1536000 1 2 192000 16 --seconds 2 --rate 192000 --pitch 131072
256000 3 2 32000 32 --seconds 1 --bits float --option analog --option no-echo --interpolation cubic
64000 1 2 32000 16 --seconds 1 --speed 200 --pitch 32768 --separation 100 --feedback 50 --amp 400 --mute 0x81 --fade 0.5
GOOD

# This song's echo ring reaches under the mapped boot ROM, where game-music-emu's image of
# the ROM changes what its DSP hears; the default and --hardware follow the hardware.
"$tool" --seconds 2 "$song" "$work/hw.wav" 2>/dev/null || fail "plain render refused"
"$tool" --seconds 2 --hardware "$song" "$work/hw2.wav" 2>/dev/null || fail "--hardware refused"
"$tool" --seconds 2 --reference "$song" "$work/ref.wav" 2>/dev/null || fail "--reference refused"
cmp -s "$work/hw.wav" "$work/hw2.wav" || fail "--hardware is not the default"
[ "$(stat -c %s "$work/hw.wav")" = "$(stat -c %s "$work/ref.wav")" ] || fail "--reference changed the length"
! cmp -s "$work/hw.wav" "$work/ref.wav" || fail "--reference did not change this song's output"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
