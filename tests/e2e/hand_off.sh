#!/usr/bin/env bash
# A second Lumivox.exe hands its file to the running copy and ends without a window:
# a song plays there (a relative name is taken in the running copy's folder, a name of
# the full 260 characters arrives whole), a name that is neither song nor list changes
# nothing and shows nothing, a list file replaces the running copy's list, and a second
# copy without a file brings the minimised first copy back to the front. The mailbox is captioned as before after every hand-off,
# and no second copy touches Kestrel.ini.
# Usage: hand_off.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"
ini="$work/dist/Kestrel.ini"
printf 'odd on purpose\r\nRATE     0 : 8000' >"$ini"
cp "$ini" "$work/Kestrel.ini.before"

# The second copy starts in a folder of its own, where rel.spc is no song at all.
mkdir "$work/other"
printf 'not a song' >"$work/other/rel.spc"
cp "$shared/spc/chrono-trigger-prerelease-wind-scene.spc" "$work/dist/rel.spc"
second_copy() {
  local status=0
  (cd "$work/other" && exec timeout 60 wine "$work/dist/Lumivox.exe" "$@") || status=$?
  [ "$status" -eq 0 ] || fail "the second copy ($*) exited with status $status"
  cmp -s "$work/Kestrel.ini.before" "$ini" || fail "the second copy ($*) changed Kestrel.ini"
  [ "$(probe text 5047)" = "FILE TRANSMIT WINDOW" ] || fail "mailbox caption after ($*): $(probe text 5047)"
  ! probe message >/dev/null 2>&1 || fail "a message box is showing after ($*)"
}
expect_title() {
  [ "$(report_field title)" = "$1" ] || fail "the running copy's caption is '$(report_field title)', not '$1'"
}

start_lumivox
wait_for find
wait_for_field title Lumivox
probe minimize
wait_for_field iconic 1
position=$(report_field position)

second_copy "$(windows_path "$shared/spc/dkc2-stickerbrush-symphony.spc")"
expect_title "Stickerbrush Symphony (Donkey Kong Country 2) - Lumivox"
wait_for_capture_bytes "$BYTES_PER_SECOND"
[ "$(report_field iconic)" = "1" ] || fail "the running copy did not stay minimised"
[ "$(report_field position)" = "$position" ] || fail "the running copy moved"

second_copy rel.spc
expect_title "Wind Scene (Chrono Trigger Pre-Release) - Lumivox"

second_copy "$(windows_path "$work/other/rel.spc")"
expect_title "Wind Scene (Chrono Trigger Pre-Release) - Lumivox"

# Exactly 260 characters, the most a name may have.
prefix="$(windows_path "$work/dist")\\"
name=$(printf 'n%.0s' $(seq 1 $((260 - ${#prefix} - 4)))).spc
cp "$shared/spc/spctag-text.spc" "$work/dist/$name"
[ "${#prefix}" -lt 200 ] && [ $((${#prefix} + ${#name})) -eq 260 ] || fail "could not make a 260-character name"
second_copy "$prefix$name"
expect_title "Axelay (Axelay!) - Lumivox"

# A list file replaces the running copy's list.
python3 - "$work/handed.lst" "$(windows_path "$work/dist/rel.spc")" <<'PY'
import struct, sys
out, path = sys.argv[1], sys.argv[2]
lst = b"Velmora Kestrel ListFile v1.0" + struct.pack("<i", 2)
for title in ("First Handed", "Second Handed"):
    lst += path.encode().ljust(260, b"\0") + title.encode().ljust(32, b"\0")
open(out, "wb").write(lst)
PY
second_copy "$(windows_path "$work/handed.lst")"
[ "$(probe list)" = $'First Handed\nSecond Handed\nselected 0' ] || fail "after a handed list the list shows: $(probe list)"

second_copy
wait_for_field iconic 0
[ "$(report_field foreground)" = "1" ] || fail "the restored copy is not in front"

close_and_expect_clean_exit
[ "$(head -n 1 "$ini")" = $'Velmora Kestrel INIFile v2.0\r' ] || fail "the running copy did not write Kestrel.ini at exit"
echo "PASS"
