#!/usr/bin/env bash
# Without SNESAPU.DLL the program warns over its hidden main window and, once the
# warning is closed, ends without touching its settings file.
# Usage: library_missing.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/lib/start.bash"

rm -f "$work/dist/SNESAPU.DLL" "$work/dist/Kestrel.stk"
# Odd on purpose (no final line break, an unknown key): a rewrite would change it.
printf '[Kestrel]\r\nRATE=22050\r\nNOSUCHKEY=1' >"$work/dist/Kestrel.ini"
cp "$work/dist/Kestrel.ini" "$work/Kestrel.ini.before"

start_lumivox
wait_for message
text=$(wine "$LUMIVOX_PROBE" message)
expected=$'SNESapu.dll is missing or damaged .\r\nThis file is necessary for running Kestrel .'
[ "$text" = "$expected" ] || fail "message was: $(printf %q "$text")"
report=$(probe report)
grep -q '^client ' <<<"$report" || fail "the message has no main window behind it"
# Not even a session ending now makes the failed start write its files.
probe endsession 1
probe dismiss

status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "Lumivox exited with status $status"
cmp "$work/Kestrel.ini.before" "$work/dist/Kestrel.ini" || fail "Kestrel.ini was changed"
[ ! -e "$work/dist/Kestrel.stk" ] || fail "a play list was written"
echo "PASS"
