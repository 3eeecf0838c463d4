#!/usr/bin/env bash
# The menu bar of the running Lumivox, read from inside the program by the probe, equals the
# option tables item by item, and its marks and greyed items follow the state: the defaults
# at start, mono while stopped, the output format during playback, F1 muting channel 1.
# Usage: menu_bar.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"
song="$shared/spc/dkc2-stickerbrush-symphony.spc"

read_menus() { report=$(probe menus) || fail "the probe could not read the menus"; }
# An item's state: e or g (enabled, greyed), then x or - (checked or not).
state() { awk -v id="$1" '($2 == "item" || $2 == "radio") && $3 == id { print $4; exit }' <<<"$report"; }
# expect_state PATTERN ID...: every item's state matches the pattern (g? is greyed).
expect_state() {
  local want=$1 id
  shift
  for id in "$@"; do
    # shellcheck disable=SC2053
    [[ $(state "$id") == $want ]] || fail "$context: item $id is '$(state "$id")', not '$want'"
  done
}
# control ID: "enabled checked" of a button.
expect_control() {
  [ "$(probe control "$1")" = "$2" ] || fail "$context: control $1 is '$(probe control "$1")', not '$2'"
}

start_lumivox
wait_for find
read_menus

# The structure, without the device items, which depend on the machine.
sed -E 's/^([0-9]+ [a-z]+ [0-9]+) [eg][x-] /\1 /' <<<"$report" | awk '$3 < 1001 || $3 > 1099' \
  >"$work/menu_bar.txt"
diff -u "$source/tests/e2e/data/menu_bar.txt" "$work/menu_bar.txt" ||
  fail "the menu bar differs from the option tables"
devices=$(awk '$1 == 2 && $3 >= 1001 && $3 <= 1099' <<<"$report")
echo "$devices"
[ "$(wc -l <<<"$devices")" -eq 2 ] || fail "expected the wave mapper and the one capture device"
grep -q '^2 radio 1001 ex "&0\\t.' <<<"$devices" || fail "the wave mapper is not first, numbered 0 and checked"
grep -q '^2 radio 1002 e- "&1\\t.' <<<"$devices" || fail "the capture device is not second, numbered 1"

context="start, no file"
expect_state 'g-' 120 130 140 150 701 702 710 711 712 713 720 721
expect_state 'e-' 100 110 160 200 210 211 213 216 220 233 300 340 350 360 370 510 601 620 630
expect_state 'ex' 201 212 228 303 310 324 330 345 365 400 401 402 403 404 405 406 407 500 511 600 619 623
expect_control 1 "0 0"
expect_control 3 "0 0"
expect_control 4 "0 0"
expect_control 10 "1 1"

probe command 200
read_menus
context="mono while stopped"
expect_state 'ex' 200 212
expect_state 'e-' 201 210 211
expect_state 'g-' 213 214 215 216 320 324 328 330 338 482 483
probe command 201
read_menus
context="back to stereo"
expect_state 'ex' 201 324 330
expect_state 'e-' 213 482
close_and_expect_clean_exit

start_lumivox "$(windows_path "$song")"
wait_for_capture_bytes $((BYTES_PER_SECOND / 2))
read_menus
context="playing"
expect_state 'g?' 1001 1002 200 201 210 211 212 213 214 215 216 220 228 233 500 501 120
expect_state 'e?' 130 140 150 300 314 324 345 365 400 480 600 623
expect_control 1 "0 0"
expect_control 3 "1 0"

# F1 goes through the input queue to the window in front; wait until it has arrived.
probe key 112
for _ in $(seq 50); do [ "$(probe control 10)" = "1 0" ] && break; sleep 0.2; done
read_menus
context="F1 while playing"
expect_control 10 "1 0"
expect_control 11 "1 1"
expect_state 'e-' 400
expect_state 'ex' 401
close_and_expect_clean_exit
echo "PASS"
