#!/usr/bin/env bash
# The Open command's dialog, answered as a user would: a text file gets the wrong-type
# message and plays nothing; an SPC file is played.
# Usage: open_dialog.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"
# Compared without carriage returns: the console adds its own to every line end.
expected=$'Can\'t open file !\nWrong file type !'

echo "just some notes" >"$work/notes.txt"
cp "$shared/spc/krom-twinkle.spc" "$work/song.spc"

# Opens the dialog with the "&Open " command and answers it with $1.
open_through_dialog() {
  probe command 100
  local tries=0
  until probe answer "Open file ..." "$(windows_path "$1")"; do
    tries=$((tries + 1))
    [ "$tries" -lt 60 ] || fail "the open dialog did not appear"
    lumivox_running || fail "Lumivox ended while waiting for the open dialog"
    sleep 0.5
  done
}

start_lumivox
wait_for find
open_through_dialog "$work/notes.txt"
wait_for message
text=$(probe message)
[ "$text" = "$expected" ] || fail "message was: $text"
probe dismiss
sleep 1
[ "$(capture_size)" -eq 0 ] || fail "something was played"

open_through_dialog "$work/song.spc"
wait_for_capture_bytes "$BYTES_PER_SECOND"
close_and_expect_clean_exit
echo "PASS"
