#!/usr/bin/env bash
# The README's run command without a file plays the demo song that the build puts beside
# Lumivox.exe: started the way tools/play.sh starts it, the program sends sound, and its
# first 5 seconds equal spcrender's output of the demo for the program's default options
# (when the native build has spcrender).
# LUMIVOX_DEMO_SHOT=FILE keeps a picture of the window in the graphic view 10 s into the
# song, when every part plays (docs/demo-graphic-view.png is one).
# Usage: play_demo_by_default.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"
compared=5
want=$((compared * BYTES_PER_SECOND))
demo="$work/dist/lumivox-demo.spc"
[ -f "$demo" ] || fail "no lumivox-demo.spc beside Lumivox.exe in $dist"

"$source/tools/start-lumivox.sh" "$work/dist" &
pid=$!
wait_for_capture_bytes "$want"
if [ -n "${LUMIVOX_DEMO_SHOT:-}" ]; then
  probe command 600  # View: GFX indicator
  wait_for_capture_bytes $((10 * BYTES_PER_SECOND))
  # The program's X window: menu bar and client area (no window manager draws a frame).
  window=$(xdotool search --name 'Lumivox' | head -n 1)
  [ -n "$window" ] || fail "no Lumivox window on the display"
  import -window "$window" "$LUMIVOX_DEMO_SHOT"
fi
close_and_expect_clean_exit

loud=$(python3 - "$CAPTURE" "$want" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(int(sys.argv[2]))
print(max(abs(s) for (s,) in struct.iter_unpack("<h", data)))
PY
)
[ "$loud" -gt 1000 ] || fail "the first $compared s are silent (peak $loud)"

# Which song it was needs spcrender from the native build; sound alone passes without it.
if spcrender=$(spcrender_or_skip 2>/dev/null); then
  "$spcrender" --raw --rate 44100 --bits 16 --channels 2 --hq --interpolation gaussian \
    --seconds "$compared" "$demo" "$work/expected.raw"
  cmp -n "$want" "$work/expected.raw" "$CAPTURE" ||
    fail "what the program played is not the demo song"
  echo "PASS: the demo song played without a file argument (peak $loud, $want bytes as spcrender)"
else
  echo "PASS: sound without a file argument (peak $loud); no spcrender to tell which song"
fi
