#!/usr/bin/env bash
# When the session ends (WM_ENDSESSION with a non-zero first parameter) the program
# writes its settings and its saved list at once, because Windows may end the process
# as soon as the message returns; the later normal exit does not write them again.
# Usage: end_session.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/lib/start.bash"
ini="$work/dist/Kestrel.ini"
stk="$work/dist/Kestrel.stk"

# The saved list is checked once a normal exit writes one.
rm -f "$ini" "$stk"
start_lumivox
wait_for find
close_and_expect_clean_exit
list_saved=0
[ -e "$stk" ] && list_saved=1

# Channel 4 muted in the file read at start; the file is gone by the time the session ends.
sed 's/^MUTE     0 : 0\r$/MUTE     0 : 8\r/' "$ini" >"$work/muted.ini"
grep -qxF $'MUTE     0 : 8\r' "$work/muted.ini" || fail "could not prepare a file with channel 4 muted"
cp "$work/muted.ini" "$ini"
start_lumivox
wait_for find
rm -f "$ini" "$stk"
# A session that is not ending after all changes nothing.
probe endsession 0
[ ! -e "$ini" ] || fail "Kestrel.ini was written for a session that goes on"
probe endsession 1
cmp "$work/muted.ini" "$ini" || fail "Kestrel.ini written when the session ended is not the one read"
[ "$list_saved" -eq 0 ] || [ -e "$stk" ] || fail "Kestrel.stk was not written when the session ended"
rm -f "$ini" "$stk"
close_and_expect_clean_exit
[ ! -e "$ini" ] || fail "Kestrel.ini was written a second time at exit"
[ ! -e "$stk" ] || fail "Kestrel.stk was written a second time at exit"
echo "PASS"
