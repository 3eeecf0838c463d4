#!/usr/bin/env bash
# Bad input, one row each: what the user is shown, and that the settings file and the
# saved play list keep everything they held. Before every row the program folder holds a
# user's Kestrel.ini (not all defaults) and a Kestrel.stk of two songs, both exactly as
# the program writes them, so a run that reads and rewrites them must leave them as they
# were.
# Usage: bad_inputs.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"

refused=$'Can\'t open file !\r\nIn command line must be specified only one file !!!'
signature='SNES-SPC700 Sound File Data v0.30'
songs="$shared/spc"
mkdir -p "$work/in/folder" "$work/expect" "$work/expect"
cp "$songs/dkc2-stickerbrush-symphony.spc" "$work/in/a.spc"
cp "$songs/krom-axel-f.spc" "$work/in/b.spc"

# A settings file as the program writes it: every key in order with its default, or the
# value given as KEY=VALUE.
settings_text() {
  local -A value=(
    [AMP]=65536 [BIT]=2 [CAL]=3 [CHANNEL]=2 [DEVICE]=-1 [FADELENG]=10000 [FEEDBACK]=32768
    [HIDELENG]=1000 [INFO]=0 [INTER]=3 [LEFT]=100 [MUTE]=0 [NEXTLENG]=5000 [OPTION]=0
    [PITCH]=32000 [PITCHSNC]=0 [PLAYDEF]=0 [PLAYLENG]=120000 [PLAYTIME]=1 [PLAYTYPE]=1
    [PRIORITY]=32 [RATE]=44100 [SEEKFAST]=1 [SEEKTIME]=5000 [SEPARATE]=32768 [SPEED]=65536
    [SPEEDTUN]=0 [TOP]=100 [TOPMOST]=0 [VERSION]=2.8.0 [VOLRESET]=1 [VOLSPEED]=3
    [WAITLENG]=3000)
  local pair key
  for pair in "$@"; do value[${pair%%=*}]=${pair#*=}; done
  printf 'Velmora Kestrel INIFile v2.0\r\n'
  for key in AMP BIT CAL CHANNEL DEVICE FADELENG FEEDBACK HIDELENG INFO INTER LEFT MUTE \
      NEXTLENG OPTION PITCH PITCHSNC PLAYDEF PLAYLENG PLAYTIME PLAYTYPE PRIORITY RATE SEEKFAST \
      SEEKTIME SEPARATE SPEED SPEEDTUN TOP TOPMOST VERSION VOLRESET VOLSPEED WAITLENG; do
    printf '%-9s0 : %s\r\n' "$key" "${value[$key]}"
  done
}

# The user's own settings: not all defaults.
user_settings() {
  settings_text AMP=32768 FADELENG=8000 FEEDBACK=16384 INTER=2 MUTE=5 PLAYLENG=90000 PLAYTYPE=3
}

# A list file: the header, the count N (given first), then per item a 260-byte path and a
# 32-byte title.
list_file() {
  python3 - "$@" <<'PY'
import struct, sys
count, items = int(sys.argv[1]), sys.argv[2:]
out = b"Velmora Kestrel ListFile v1.0" + struct.pack("<i", count)
for path, title in zip(items[::2], items[1::2]):
    out += path.encode().ljust(260, b"\0") + title.encode().ljust(32, b"\0")
sys.stdout.buffer.write(out)
PY
}

place_user_files() {
  user_settings >"$work/dist/Kestrel.ini"
  list_file 2 "$(windows_path "$work/in/a.spc")" "Stickerbrush Symphony" \
    "$(windows_path "$work/in/b.spc")" "Axel F" >"$work/dist/Kestrel.stk"
  cp "$work/dist/Kestrel.ini" "$work/Kestrel.ini.before"
  cp "$work/dist/Kestrel.stk" "$work/Kestrel.stk.before"
}

files_kept() {
  cmp -s "$work/Kestrel.ini.before" "$work/dist/Kestrel.ini" || fail "$1: Kestrel.ini changed"
  cmp -s "$work/Kestrel.stk.before" "$work/dist/Kestrel.stk" || fail "$1: Kestrel.stk changed"
}

# Start-up shows a message within seconds or not at all.
wait_for_message() {
  local tries=0
  until probe message >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "$1: Lumivox ended before showing a message"
    tries=$((tries + 1))
    [ "$tries" -lt 60 ] || fail "$1: no message was shown"
    sleep 0.5
  done
}

# The row's warning, read back from the message box, then dismissed; the program runs on
# and closes normally.
expect_refused() {
  local row=$1 text
  wait_for_message "$row"
  text=$(wine "$LUMIVOX_PROBE" message)
  [ "$text" = "$refused" ] || fail "$row: the message was: $(printf %q "$text")"
  probe dismiss
  wait_for find
  close_and_expect_clean_exit
}

# No message at all: the file is loaded as it is and sound reaches the device.
expect_playing() {
  local row=$1
  : >"$CAPTURE"
  wait_for_capture_bytes "$BYTES_PER_SECOND"
  ! probe message >/dev/null 2>&1 || fail "$row: a message was shown: $(probe message)"
  close_and_expect_clean_exit
}

# Inputs, made in $work/in.
: >"$work/in/empty.spc"
printf '%s' "${signature:0:27}" >"$work/in/27.spc"
printf '%s' "${signature:0:28}" >"$work/in/28.spc"
{ printf '%s' "${signature,,}"; head -c 66015 /dev/zero; } >"$work/in/lower.spc"
long="C:\\$(printf 'x%.0s' $(seq 1 300)).spc"
# Another version of the list format is not a list file.
list_file 1 'C:\song.spc' 'Song' | sed 's/v1\.0/v1.1/' >"$work/in/foreign.lst"

#   row                   expectation  command-line arguments
rows=(
  "missing file"          refused      'C:\no such folder\song.spc'
  "empty file"            refused      "$(windows_path "$work/in/empty.spc")"
  "27-byte file"          refused      "$(windows_path "$work/in/27.spc")"
  "28-byte file"          playing      "$(windows_path "$work/in/28.spc")"
  "a folder"              refused      "$(windows_path "$work/in/folder")"
  "lower-case signature"  refused      "$(windows_path "$work/in/lower.spc")"
  "300-character name"    refused      "$long"
  "foreign list header"   refused      "$(windows_path "$work/in/foreign.lst")"
)
for ((i = 0; i < ${#rows[@]}; i += 3)); do
  row=${rows[i]} expectation=${rows[i + 1]} argument=${rows[i + 2]}
  place_user_files
  start_lumivox "$argument"
  "expect_$expectation" "$row"
  files_kept "$row"
  echo "ok: $row"
done

# A settings file with garbage: lines before the header, unknown keys and values that do not
# convert leave the defaults; values out of range are used as read; a sample width the
# device cannot take falls back before the output is built. The exit writes exactly that.
row="settings file with garbage values"
place_user_files
{
  printf 'a comment\r\nPLAYLENG 0 : 1\r\nVelmora Kestrel INIFile v2.0\r\n'
  printf '%s\r\n' 'AMP      0 : abc' 'RATE     0 : 12345678901' 'BIT      0 : 7' \
    'SEEKTIME 0 : $1F40' 'SPEED    0 : 0x30000' 'INTER    0 : 9' 'FADELENG 0 : -1' \
    'PLAYTYPE 0 :  3' 'MUTE     0 : 5 x' 'amp      0 : 1' 'no key at all' 'AMP      0 :32768'
} >"$work/dist/Kestrel.ini"
settings_text FADELENG=4294967295 INTER=9 PLAYTYPE=3 SEEKTIME=8000 SPEED=196608 \
  >"$work/expect/garbage.ini"
start_lumivox
wait_for find
sleep 2
! probe message >/dev/null 2>&1 || fail "$row: a message was shown: $(probe message)"
close_and_expect_clean_exit
cmp -s "$work/expect/garbage.ini" "$work/dist/Kestrel.ini" ||
  fail "$row: Kestrel.ini holds $(diff <(tr -d '\r' <"$work/expect/garbage.ini") <(tr -d '\r' <"$work/dist/Kestrel.ini") | tr '\n' ' ')"
cmp -s "$work/Kestrel.stk.before" "$work/dist/Kestrel.stk" || fail "$row: Kestrel.stk changed"
echo "ok: $row"

# A second copy handed a name that is neither a song nor a list: it ends at once, and the
# running copy shows nothing and keeps the user's files.
row="second copy with a name of neither kind"
place_user_files
printf 'just notes' >"$work/in/notes.txt"
start_lumivox
wait_for find
status=0
(cd "$work/in" && exec timeout 60 wine "$work/dist/Lumivox.exe" "$(windows_path "$work/in/notes.txt")") ||
  status=$?
[ "$status" -eq 0 ] || fail "$row: the second copy exited with status $status"
sleep 1
! probe message >/dev/null 2>&1 || fail "$row: a message was shown: $(probe message)"
close_and_expect_clean_exit
files_kept "$row"
echo "ok: $row"

# List files named on the command line replace the play list with the complete items they
# hold, at most 1,024, without a message; the exit saves that list as Kestrel.stk.
numbered() {
  local n
  for ((n = $1; n < $2; n++)); do printf 'C:\\songs\\%04d.spc\nSong %04d\n' "$n" "$n"; done
}
mapfile -t items < <(numbered 0 2000)
list_file 2000 "${items[@]}" >"$work/in/2000.lst"
list_file 1024 "${items[@]:0:2048}" >"$work/expect/2000.stk"
list_file -5 "${items[@]:0:4}" >"$work/in/negative.lst"
list_file 0 >"$work/expect/negative.stk"
list_file 3 "${items[@]:0:6}" | head -c $((33 + 292 * 2 + 100)) >"$work/in/cut.lst"
list_file 2 "${items[@]:0:4}" >"$work/expect/cut.stk"

# The play list box's items once start-up has loaded the list: waits for $1 of them.
wait_for_list_count() {
  local tries=0 shown
  while :; do
    shown=$(probe list | grep -vc '^selected ' || true)
    [ "$shown" -eq "$1" ] && return 0
    tries=$((tries + 1))
    [ "$tries" -lt 60 ] || fail "$2: the play list shows $shown items, not $1"
    sleep 0.5
  done
}

#   row                          list file  items shown
list_rows=(
  "list file with N = 2,000"     2000       1024
  "list file with N = -5"        negative   0
  "list file with a cut item"    cut        2
)
for ((i = 0; i < ${#list_rows[@]}; i += 3)); do
  row=${list_rows[i]} file=${list_rows[i + 1]} count=${list_rows[i + 2]}
  place_user_files
  start_lumivox "$(windows_path "$work/in/$file.lst")"
  wait_for find
  wait_for_list_count "$count" "$row"
  ! probe message >/dev/null 2>&1 || fail "$row: a message was shown: $(probe message)"
  close_and_expect_clean_exit
  cmp -s "$work/Kestrel.ini.before" "$work/dist/Kestrel.ini" || fail "$row: Kestrel.ini changed"
  cmp -s "$work/expect/$file.stk" "$work/dist/Kestrel.stk" || fail "$row: Kestrel.stk is not the list shown"
  echo "ok: $row"
done

# Two names without quotes reach the program as one name with a blank, which names no file.
place_user_files
start_lumivox "$(windows_path "$work/in/a.spc")" "$(windows_path "$work/in/b.spc")"
expect_refused "two unquoted names"
files_kept "two unquoted names"
echo "ok: two unquoted names"

# A library of the wrong version: its warning, then the program ends without writing.
place_user_files
cp "$work/dist/SNESAPU.DLL" "$work/SNESAPU.DLL.ours"
cp "$LUMIVOX_WIN_BUILD/fake_snesapu/version3/SNESAPU.DLL" "$work/dist/SNESAPU.DLL"
start_lumivox "$(windows_path "$work/in/a.spc")"
wait_for_message "wrong library"
grep -q '(コード 2)' < <(wine "$LUMIVOX_PROBE" message | iconv -f SHIFT_JIS -t UTF-8) ||
  fail "wrong library: the message was not the unsupported-version warning"
probe dismiss
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "wrong library: Lumivox exited with status $status"
files_kept "wrong library"
cp "$work/SNESAPU.DLL.ours" "$work/dist/SNESAPU.DLL"
echo "ok: a library of the wrong version"
echo "PASS"
