#!/usr/bin/env bash
# A list file on the command line fills the play list with its titles; "&Selected" plays
# the selected item, and when it ends (order Down) the next one starts and its title
# shows in the caption and the view. At exit the list is saved as Kestrel.stk, byte for byte the list that was
# loaded, and a start without arguments shows it again.
# Usage: play_list_file.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"

# Three songs tagged 2 s with a 500 ms fade, and a list of them.
for name in alpha beta gamma; do
  cp "$shared/spc/krom-twinkle.spc" "$work/$name.spc"
  winpaths+=("$(windows_path "$work/$name.spc")")
done
python3 - "$work/songs.lst" "${winpaths[@]}" <<'PY'
import struct, sys
out, paths = sys.argv[1], sys.argv[2:]
titles = ["Alpha Song", "Beta Song", "Gamma Song"]
lst = b"Velmora Kestrel ListFile v1.0" + struct.pack("<i", len(paths))
for path, title in zip(paths, titles):
    lst += path.encode().ljust(260, b"\0") + title.encode().ljust(32, b"\0")
    # The path is the Windows name of a file in the same folder as the list.
    song = out.rsplit("/", 1)[0] + "/" + path.rsplit("\\", 1)[1]
    data = bytearray(open(song, "rb").read())
    data[0x23] = 26                      # tag present, text layout
    data[0x2E:0x4E] = title.encode().ljust(32, b"\0")
    data[0x4E:0x6E] = bytes(32)          # no game title
    data[0xA9:0xAC] = b"2\0\0"
    data[0xAC:0xB1] = b"500\0\0"
    data[0xD2] = ord("0")
    open(song, "wb").write(data)
open(out, "wb").write(lst)
PY

titles_shown() { probe list; }
expected_titles=$'Alpha Song\nBeta Song\nGamma Song\nselected 0'
wait_for_title() {
  local want=$1 tries=0
  until [ "$(probe report | sed -n 's/^title //p')" = "$want" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 120 ] || fail "caption never became: $want"
    lumivox_running || fail "Lumivox ended while waiting for the caption: $want"
    sleep 0.5
  done
}

start_lumivox "$(windows_path "$work/songs.lst")"
wait_for find
[ "$(titles_shown)" = "$expected_titles" ] || fail "list shows: $(probe list)"
sleep 1
[ "$(capture_size)" -eq 0 ] || fail "loading a list started playback"

probe select 1
probe command 701  # "&Selected"
wait_for_capture_bytes $((BYTES_PER_SECOND / 2))
probe minimize  # the caption names the song while minimised
wait_for_title "Beta Song - Lumivox"
wait_for_title "Gamma Song - Lumivox"
# The view area's first line names the item now playing.
view_title=$(probe text 5046 | head -n 1 | tr -d '\r')
[ "$view_title" = "Title    : Gamma Song" ] || fail "the view shows: $view_title"
close_and_expect_clean_exit
cmp "$work/dist/Kestrel.stk" "$work/songs.lst" || fail "Kestrel.stk differs from the loaded list"

start_lumivox
wait_for find
[ "$(titles_shown)" = "$expected_titles" ] || fail "after a restart the list shows: $(probe list)"
close_and_expect_clean_exit
echo "PASS"
