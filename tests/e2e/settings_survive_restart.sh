#!/usr/bin/env bash
# Options chosen through menu commands and the window's position are written to
# Kestrel.ini at exit and read back at the next start: a second run that changes nothing
# writes the same file again, byte for byte, also when it ends minimised.
# Usage: settings_survive_restart.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/lib/start.bash"
ini="$work/dist/Kestrel.ini"
rm -f "$ini"
expect_line() {
  grep -qxF "$1"$'\r' "$ini" || fail "Kestrel.ini has no line '$1':$(printf '\n%s' "$(tr -d '\r' <"$ini")")"
}

start_lumivox
wait_for find
# Mute channel 4, order 3, default lengths on, silent voices shown, view 3.
for id in 403 513 501 619 603; do probe command "$id"; done
probe move 40 60
close_and_expect_clean_exit

[ "$(head -n 1 "$ini")" = $'Velmora Kestrel INIFile v2.0\r' ] || fail "Kestrel.ini has no header"
for line in "MUTE     0 : 8" "PLAYTYPE 0 : 3" "PLAYDEF  0 : 1" "VOLRESET 0 : 0" "INFO     0 : 3" \
  "LEFT     0 : 40" "TOP      0 : 60" "PLAYTIME 0 : 1" "VERSION  0 : 2.8.0"; do
  expect_line "$line"
done
cp "$ini" "$work/first.ini"

start_lumivox
wait_for find
[ "$(report_field position)" = "40 60" ] || fail "the window came back at $(report_field position), not 40 60"
probe minimize
wait_for_field iconic 1
close_and_expect_clean_exit
cmp "$work/first.ini" "$ini" || fail "the second run did not write back what the first left"
echo "PASS"
