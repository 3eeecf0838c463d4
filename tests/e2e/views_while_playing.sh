#!/usr/bin/env bash
# While a song plays, each of the eight views is chosen with its View menu command (the
# WM_COMMAND the menu sends; the menu's mark follows) and photographed: its template is the
# view area's text, the live values are painted over it, the play position advances and the
# graphic view moves.
# LUMIVOX_VIEW_SHOTS=DIR keeps the eight pictures (docs/ holds the committed ones).
# Usage: views_while_playing.sh DIST SOURCE SHARED   (LUMIVOX_WIN_BUILD, LUMIVOX_PROBE set by CTest)
. "$(dirname "$0")/play_support.bash"
song="$shared/spc/dkc2-stickerbrush-symphony.spc"
shots=${LUMIVOX_VIEW_SHOTS:-$work/views}
mkdir -p "$shots"

start_lumivox "$(windows_path "$song")"
wait_for_capture_bytes $((2 * BYTES_PER_SECOND))
report=$(probe report)
read -r ox oy <<<"$(awk '$1 == "origin" { print $2, $3 }' <<<"$report")"
read -r face _ <<<"$(awk '$1 == "colours" { print $2, $3 }' <<<"$report")"
# The view area sits at (5, 0) of the client area, 287 x 96.
area="287x96+$((ox + 5))+$oy"

# $1: the picture; $2: a crop inside the view area (WxH+X+Y, view area coordinates).
snap() { import -window root -crop "$area" +repage "$1"; }
crop() {
  local w=${2%%x*} rest=${2#*x} h x y
  h=${rest%%+*}; rest=${rest#*+}; x=${rest%%+*}; y=${rest#*+}
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- | md5sum
}
# Pixels of a crop that are not the button face: painted glyphs or bars.
inked() {
  convert "$1" -crop "$2" +repage -fill black +opaque "#$face" -fill white -opaque "#$face" \
    -format '%[fx:int(w*h*(1-mean)+0.5)]' info:
}
# The play position's digits: template cells 11 to 21 of line 2.
time_cells="66x9+66+25"

first_line=("" "Volume   : L=" "    No  L  R  Pch" "    No  ADSR" "    No  On Effect" "Artist   : "
            "Header   : " "I/O Port :")
for view in 1 2 3 4 5 6 7 0; do
  probe command $((600 + view))
  sleep 1
  menus=$(probe menus) || fail "the probe could not read the menus"
  mark=$(awk -v id=$((600 + view)) '$2 == "radio" && $3 == id { print $4; exit }' <<<"$menus")
  [ "$mark" = "ex" ] || fail "view $view: its View menu item is '$mark', not checked"
  text=$(probe text 5046)
  grep -q '^Title    : ' <<<"$text" || fail "view $view: no title line in '$text'"
  grep -q '^Time     :  :  :  \.' <<<"$text" || fail "view $view: no time line"
  if [ "$view" -eq 0 ]; then
    [ "$(wc -l <<<"$text")" -eq 3 ] || fail "view 0 has more than three template lines"
  else
    grep -q "^${first_line[$view]}" <<<"$text" || fail "view $view: template lacks '${first_line[$view]}'"
  fi
  snap "$work/a.png"
  sleep 1
  snap "$shots/view-$view.png"
  [ "$(inked "$shots/view-$view.png" "$time_cells")" -gt 40 ] || fail "view $view: no digits in the time"
  [ "$(crop "$work/a.png" "$time_cells")" != "$(crop "$shots/view-$view.png" "$time_cells")" ] ||
    fail "view $view: the play position did not advance in a second"
  echo "view $view: template and values shown, time advancing"
done

# The graphic view: the bar area (the lower half) moves with the music, and it is drawn.
bars="287x48+0+48"
[ "$(inked "$shots/view-0.png" "$bars")" -gt 500 ] || fail "the graphic view shows no bars"
[ "$(crop "$work/a.png" "$bars")" != "$(crop "$shots/view-0.png" "$bars")" ] ||
  fail "the graphic view did not change in a second"

close_and_expect_clean_exit
echo "PASS: eight views photographed in $shots"
