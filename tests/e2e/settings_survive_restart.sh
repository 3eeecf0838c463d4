#!/usr/bin/env bash
# Options chosen through menu commands and the window's position (negative ones too,
# and the restored one of a minimised window) are written to Kestrel.ini at exit and
# read back at the next start; a run that changes nothing writes the same file again.
# Usage: settings_survive_restart.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/lib/start.bash"
ini="$work/dist/Kestrel.ini"
rm -f "$ini"
expect_line() {
  grep -qxF "$1"$'\r' "$ini" || fail "Kestrel.ini has no line '$1':$(printf '\n%s' "$(tr -d '\r' <"$ini")")"
}

start_lumivox
wait_for find
# 48,000 Hz, linear interpolation, channel 4 muted, order 3, default lengths on, silent
# voices shown, view 3.
for id in 229 301 403 513 501 619 603; do probe command "$id"; done
probe move 40 60
close_and_expect_clean_exit

[ "$(head -n 1 "$ini")" = $'Velmora Kestrel INIFile v2.0\r' ] || fail "Kestrel.ini has no header"
for line in "RATE     0 : 48000" "INTER    0 : 1" "MUTE     0 : 8" "PLAYTYPE 0 : 3" \
  "PLAYDEF  0 : 1" "VOLRESET 0 : 0" "INFO     0 : 3" "LEFT     0 : 40" "TOP      0 : 60" \
  "PLAYTIME 0 : 1" "VERSION  0 : 2.8.0"; do
  expect_line "$line"
done
cp "$ini" "$work/first.ini"

# Back where it was left; then moved to negative coordinates (a monitor left of and
# above the first) and ended minimised, which stores the place it returns to.
start_lumivox
wait_for find
[ "$(report_field position)" = "40 60" ] || fail "the window came back at $(report_field position), not 40 60"
# The menus show the options read back (a voice's item is checked while it plays, the
# hiding item while silent voices are hidden).
menus=$(probe menus) || fail "the probe could not read the menus"
for pair in 229:ex 228:e- 301:ex 300:e- 403:e- 402:ex 513:ex 501:ex 619:e- 603:ex; do
  id=${pair%:*} want=${pair#*:}
  state=$(awk -v id="$id" '($2 == "item" || $2 == "radio") && $3 == id { print $4; exit }' <<<"$menus")
  [ "$state" = "$want" ] || fail "menu item $id is '$state' after the restart, not '$want'"
done
probe move -150 -40
probe minimize
wait_for_field iconic 1
close_and_expect_clean_exit
sed -e 's/^LEFT     0 : 40\r$/LEFT     0 : -150\r/' -e 's/^TOP      0 : 60\r$/TOP      0 : -40\r/' \
  "$work/first.ini" >"$work/second.ini"
cmp "$work/second.ini" "$ini" || fail "the second run did not write back what the first left, moved"

# A run that changes nothing writes the file it read, byte for byte.
start_lumivox
wait_for find
[ "$(report_field position)" = "-150 -40" ] || fail "the window came back at $(report_field position), not -150 -40"
close_and_expect_clean_exit
cmp "$work/second.ini" "$ini" || fail "a run that changed nothing wrote another file"
echo "PASS"
