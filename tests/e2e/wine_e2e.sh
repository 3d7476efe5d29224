#!/usr/bin/env bash
# The Windows program as a user meets it: zumetra.exe under Wine on a virtual display with no
# window manager, driven with the mouse and keyboard, judged by screenshots and Zumetra.ini.
# Usage: tests/e2e/wine_e2e.sh path/to/zumetra.exe
set -uo pipefail

exe=$(realpath "${1:?usage: $0 path/to/zumetra.exe}")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/wine_env.sh
source "$here/wine_env.sh"
# shellcheck source=tests/e2e/checks.sh
source "$here/checks.sh"

work=$(mktemp -d /tmp/zumetra-wine-e2e.XXXXXX)
shots=${ZUMETRA_SHOTS:-$work/shots}
mkdir -p "$shots"
cleanup() {
  [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null
  wine_env_stop
  # Only the screenshots stay, to be looked at.
  find "$work" -mindepth 1 -maxdepth 1 ! -name shots -exec rm -rf {} +
}
trap cleanup EXIT


# Geometry of a 1024 x 768 screen at 96 DPI: 15 twips a pixel, the origin 700 twips in from
# the bottom-right corner, ticks 300/220/120 twips long.
tpp=15
origin_x=$((1024 * tpp - 700))
origin_y=$((768 * tpp - 700))
px() { echo $(((2 * $1 + tpp) / (2 * tpp))); }  # twips to pixels, rounded
tick_x() { px $((origin_x - $1 * $2)); }          # horizontal tick n at spacing s
tick_y() { px $((origin_y - $1 * $2)); }          # vertical tick k (0 = origin) at spacing s
ox=$(px $origin_x)
oy=$(px $origin_y)

start=$(date +%s)
wine_env_start "$work/prefix" || exit 1
echo "Wine prefix ready in $(($(date +%s) - start)) s on $DISPLAY"

run=$work/run
mkdir -p "$run"

launch() {
  rm -f "$run/exit-status"
  (cd "$run" && wine_run "$exe" >/dev/null 2>&1; echo $? >"$run/exit-status") &
}

# Waits until the screen pixel at x, y has the colour r g b.
pixel_now() { shot wait && [[ $(pixel wait "$1" "$2") == "$3" ]]; }
wait_pixel() { wait_until 60 pixel_now "$@"; }

wait_exit() { wait_until 10 test -f "$run/exit-status"; }

shot() {
  import -window root "$shots/$1.png"
  convert "$shots/$1.png" -depth 8 "rgb:$work/$1.rgb"
}

# "r g b" of a pixel of a screenshot.
pixel() {
  od -An -tu1 -j $((($3 * 1024 + $2) * 3)) -N3 "$work/$1.rgb" | xargs
}

is_pixel() { [[ $(pixel "$1" "$2" "$3") == "$4" ]]; }
isnt_pixel() { ! is_pixel "$@"; }

# "x y" of the first black pixel of a region WxH+X+Y of a screenshot.
first_black() {
  local offset=${2#*+}
  convert "$shots/$1.png" -crop "$2" +repage -depth 8 txt:- |
    awk -F'[,: ]+' -v ox="${offset%%+*}" -v oy="${offset#*+}" \
      '/\(0,0,0\)/ { print $1 + ox, $2 + oy; exit }'
}

# More than a few pixels of a region WxH+X+Y differ between two screenshots.
differ_in() {
  convert "$shots/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$shots/$2.png" -crop "$3" +repage "$work/b.png"
  local count
  count=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)
  [[ ${count%% *} -gt 200 ]]
}

black="0 0 0"
white="255 255 255"
orange="255 128 0"

# A tick of n at spacing s is a black band of one pixel with white on both sides.
horizontal_tick_at() {
  local x=$1 y=$2 shotname=$3
  is_pixel "$shotname" "$x" "$y" "$black" && is_pixel "$shotname" $((x - 2)) "$y" "$white" &&
    is_pixel "$shotname" $((x + 2)) "$y" "$white"
}

# --- First start: no settings file -------------------------------------------------------
launch
check "the ruler window appears with its orange square" wait_pixel $((ox + 5)) $((oy + 3)) "$orange"
[[ $failed -eq 0 ]] || give_up "the ruler's square did not show: nothing else can be checked"
sleep 1
shot start
check "square has a one-pixel window-text border" is_pixel start "$ox" "$oy" "$black"
check "square is orange inside its border" is_pixel start $((ox + 1)) $((oy + 1)) "$orange"
check "scroll bar covers the square's lower half" isnt_pixel start $((ox + 5)) $((oy + 15)) "$orange"
for n in 1 5 10 50 99 100; do  # tick 0 lies under the square
  check "horizontal tick $n at spacing 75" horizontal_tick_at "$(tick_x $n 75)" $((oy + 5)) start
done
check "vertical tick 80 at spacing 75" is_pixel start $((ox + 5)) "$(tick_y 80 75)" "$black"
check "background is keyed out (the white root shows)" is_pixel start 300 300 "$white"
check "no key-colour pixel is left anywhere" bash -c "! grep -qx '125,125,125' <(convert '$shots/start.png' -unique-colors -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p')"
check "label digits are drawn without antialiasing" \
  bash -c "[[ \$(convert '$shots/start.png' -crop 500x16+470+742 +repage -depth 8 -unique-colors txt:- | grep -c '^[0-9]') -le 2 ]]"
check "label digits are drawn" bash -c "convert '$shots/start.png' -crop 20x16+$((ox - 4))+742 +repage -depth 8 -unique-colors txt:- | grep -q '(0,0,0'"

# The window holds what is drawn, with no more around it than the margins of the labels'
# boxes: it is the box of the painted controls, not the screen.
around_what_is_drawn() {  # around_what_is_drawn SHOT
  local ruler left top right bottom x y w h
  ruler=$(xdotool search --onlyvisible --class '^zumetra.exe$' | head -1)
  read -r left top right bottom < <(xwininfo -id "$ruler" | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, x + w, y + h}')
  IFS='x+' read -r w h x y < <(convert "$shots/$1.png" -format '%@' info:)
  echo "window $left,$top to $right,$bottom; drawn ${w}x$h+$x+$y" >&2
  ((left <= x && top <= y && right >= x + w && bottom >= y + h)) &&
    ((x - left <= 8 && y - top <= 8 && right - x - w <= 8 && bottom - y - h <= 8))
}
check "the ruler's window is the box around what it draws" around_what_is_drawn start

# --- A click on a transparent pixel goes to the window below (here the root) -----------
xev -root -event button >"$work/root-events.txt" 2>/dev/null &
xev_pid=$!
sleep 0.5
xdotool mousemove 500 400 click 1
sleep 0.3
xdotool mousemove "$(tick_x 90 75)" $((oy + 5)) click 1
sleep 0.5
kill "$xev_pid" 2>/dev/null
wait "$xev_pid" 2>/dev/null
check "a click on a transparent pixel falls through" grep -q "ButtonPress" "$work/root-events.txt"
check "a click on a tick does not" bash -c "[[ \$(grep -c ButtonPress '$work/root-events.txt') -eq 1 ]]"

# --- Drag by a tick: the ruler follows the pointer ---------------------------------------
grab_x=$(tick_x 90 75)
grab_y=$((oy + 5))
xdotool mousemove "$grab_x" "$grab_y" mousedown 1
for i in $(seq 10); do
  xdotool mousemove $((grab_x - 10 * i)) $((grab_y - 10 * i))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
shot dragged
check "the dragged ruler's square is 100 px up and left" is_pixel dragged $((ox - 95)) $((oy - 97)) "$orange"
check "the dragged ruler's ticks moved with it" horizontal_tick_at $(($(tick_x 1 75) - 100)) $((oy - 95)) dragged
ox=$((ox - 100))
oy=$((oy - 100))

# --- A press on a label's digits does nothing --------------------------------------------
read -r digit_x digit_y < <(first_black dragged "12x16+$((ox - 4))+$((oy + 21))")
xdotool mousemove "$digit_x" "$digit_y" mousedown 1
sleep 0.2
xdotool mousemove $((digit_x - 30)) $((digit_y - 30)) mouseup 1
sleep 0.5
shot label-press
check "dragging on a label's digits leaves the ruler in place" is_pixel label-press $((ox + 5)) $((oy + 3)) "$orange"

# --- The scroll bar's left arrow widens the spacing by one twip -------------------------
xdotool mousemove $((ox + 3)) $((oy + 15)) click 1
sleep 0.7
shot scrolled
check "left arrow: tick 100 moves to spacing 76" horizontal_tick_at $(($(tick_x 100 76) - 100)) $((oy + 5)) scrolled

# --- Context menu by access keys and arrows ----------------------------------------------
open_menu() {
  xdotool mousemove $(($(tick_x 90 76) - 100)) $((oy + 5)) click 3
  sleep 0.7
}
open_menu
shot menu
check "right press opens the context menu at the pointer" \
  differ_in scrolled menu "120x120+$(($(tick_x 90 76) - 100))+$((oy + 5))"
xdotool key s  # 線の太さ(&S)
sleep 0.5
shot thickness-menu
check "its access key opens the thickness submenu" differ_in menu thickness-menu "200x150+$(($(tick_x 90 76) - 100 + 100))+$((oy + 5))"
xdotool key Down Down Return  # > 3
sleep 0.7
shot thick
three_wide() {
  local x=$(($(tick_x 50 76) - 100))
  is_pixel thick $((x - 1)) $((oy + 5)) "$black" && is_pixel thick "$x" $((oy + 5)) "$black" &&
    is_pixel thick $((x + 1)) $((oy + 5)) "$black" && is_pixel thick $((x + 2)) $((oy + 5)) "$white"
}
check "thickness 3 from the menu" three_wide
open_menu
xdotool key m Down Return  # 定規の向き(&M) > 横向き
sleep 0.7
shot yoko
check "horizontal only: the vertical scale is gone" is_pixel yoko $((ox + 5)) "$(($(tick_y 80 76) - 100))" "$white"
check "horizontal only: the horizontal scale stays" horizontal_tick_at $(($(tick_x 100 76) - 100)) $((oy + 5)) yoko
check "horizontal only: the window shrinks to the horizontal scale" around_what_is_drawn yoko

# --- The version box: above the ruler; Escape, Enter and the close button hide it --------
wine_probe=${ZUMETRA_WINE_PROBE:-$(dirname "$exe")/../tests/wine_probe.exe}
# version_box_scaled DPI SHOT: the open version box has the client area its design gives at that
# DPI, and its picture box, white, is the 32 px of a 96-DPI screen scaled to it; icon_extent is
# then the width of the icon drawn in it.
version_box_scaled() {
  local dpi=$1 shotname=$2 cx cy cw ch
  read -r cx cy cw ch < <(wine_run "$wine_probe" client 'Zumetra ver1.0' 2>/dev/null | tr -d '\r')
  [[ -n ${ch:-} ]] || return 1
  shot "$shotname"
  local w=$(((4470 * dpi + 720) / 1440)) h=$(((1350 * dpi + 720) / 1440))
  ((cw >= w - 1 && cw <= w + 1 && ch >= h - 1 && ch <= h + 1)) || return 1
  # Picture1 lies 480 twips into the client area both ways.
  local at=$(((480 * dpi + 720) / 1440)) size=$(((32 * dpi + 48) / 96))
  [[ $(convert "$shots/$shotname.png" -crop $((size + 4))x$((size + 4))+$((cx + at - 2))+$((cy + at - 2)) \
    +repage -format '%@' info:) == "${size}x${size}+2+2" ]] || return 1
  icon_extent=$(convert "$shots/$shotname.png" -crop "${size}x${size}+$((cx + at))+$((cy + at))" +repage \
    -trim -format '%w' info:)
}
# icon_scaled DPI: the icon drawn at that DPI is as much wider than at 96 DPI as the DPI is.
icon_scaled() { (((icon_extent * 96 - icon_extent_96 * $1) ** 2 <= (2 * 96) ** 2)); }
version_visible() { xdotool search --onlyvisible --name '^Zumetra ver1.0$' >/dev/null; }
version_hidden() { ! version_visible; }
version_box() { xdotool search --onlyvisible --name '^Zumetra ver1.0$' | head -1; }
ruler_window() {  # the X window under the orange square
  xdotool mousemove $((ox + 5)) $((oy + 3))
  sleep 0.2
  xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
}
# above_in_stack UPPER LOWER: of the two X windows, UPPER lies higher among the root's children
# (xwininfo lists them top first).
above_in_stack() {
  local upper lower first
  upper=$(printf '0x%x' "$1") lower=$(printf '0x%x' "$2")
  first=$(xwininfo -root -children | awk -v a="$upper" -v b="$lower" '$1 == a || $1 == b {print $1; exit}')
  [[ $first == "$upper" ]]
}
open_menu
xdotool key a
sleep 1
check "the version box opens" version_visible
check "the version box, its picture box and icon at 96 DPI" version_box_scaled 96 version
icon_extent_96=$icon_extent
ruler=$(ruler_window)
box=$(version_box)
check "the version box lies above the ruler" above_in_stack "$box" "$ruler"
xdotool mousemove $((ox + 5)) $((oy + 3)) click 1
sleep 0.7
check "...and still does after a press on the ruler" above_in_stack "$box" "$ruler"
check "...in Windows' own stacking order too" wine_run "$wine_probe" topmost 'Zumetra ver1.0'
# Also once presses on its spacing bar have activated it: there and back again.
xdotool mousemove $((ox + 17)) $((oy + 15)) click 1
sleep 0.5
xdotool mousemove $((ox + 3)) $((oy + 15)) click 1
sleep 0.7
check "...and after presses on the ruler's spacing bar" above_in_stack "$box" "$ruler"
check "...in Windows' own stacking order too" wine_run "$wine_probe" topmost 'Zumetra ver1.0'
# The version item again makes the open box the active window.
open_menu
xdotool key a
sleep 1
xdotool key Escape
sleep 0.7
check "Escape hides the version box" version_hidden
open_menu
xdotool key a
sleep 1
xdotool key Return
sleep 0.7
check "Enter closes it" version_hidden
open_menu
xdotool key a
sleep 1
eval "$(xdotool search --onlyvisible --name '^Zumetra ver1.0$' getwindowgeometry --shell)"
xdotool mousemove $((X + WIDTH - 12)) $((Y + 11)) click 1  # the close button
sleep 0.7
check "the close button hides it" version_hidden
open_menu
xdotool key a
sleep 1
check "the version item shows it again" version_visible
xdotool key Return
sleep 0.7

# --- The colour dialog: cancel changes nothing, a pick recolours the ruler ----------------
colour_dialog() { xdotool search --onlyvisible --name '^Colou?r$' | head -1; }
open_menu
xdotool key c
sleep 1.5
shot colour-dialog
check "the colour dialog opens" bash -c "[[ -n \$(xdotool search --onlyvisible --name '^Colou?r\$') ]]"
check "the colour dialog lies above the ruler" above_in_stack "$(colour_dialog)" "$ruler"
# The ruler owns the dialog and is disabled while it runs: a press on it opens no menu and no
# second dialog, and a drag does not move it.
windows_before=$(xdotool search --onlyvisible --class '^zumetra.exe$' | wc -l)
xdotool mousemove $(($(tick_x 90 76) - 100)) $((oy + 5)) click 3
sleep 0.7
check "with the colour dialog open a right press on the ruler opens nothing" \
  test "$(xdotool search --onlyvisible --class '^zumetra.exe$' | wc -l)" -eq "$windows_before"
xdotool mousemove $((ox + 5)) $((oy + 3)) mousedown 1 mousemove $((ox - 45)) $((oy - 47)) mouseup 1
sleep 0.7
shot colour-dialog-pressed
check "...and a drag on it does not move it" is_pixel colour-dialog-pressed $((ox + 5)) $((oy + 3)) "$orange"
xdotool key Escape
sleep 0.7
shot colour-cancelled
check "cancelling the colour dialog keeps black ticks" horizontal_tick_at $(($(tick_x 100 76) - 100)) $((oy + 2)) colour-cancelled
open_menu
xdotool key c
sleep 1.5
# The basic colour red, wherever this Wine's dialog lays it out.
red_swatch() {  # "X Y" of a pixel well inside the dialog's first pure red
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$(colour_dialog)")"
  shot colour-dialog-red
  convert "$shots/colour-dialog-red.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -depth 8 txt:- |
    awk -F'[,: ]+' -v x="$X" -v y="$Y" '/#FF0000/ {print $1 + x + 4, $2 + y + 4; exit}'
}
read -r red_x red_y <<<"$(red_swatch)"
check "the colour dialog offers red" test -n "${red_y:-}"
xdotool mousemove "${red_x:-0}" "${red_y:-0}" click 1
sleep 0.3
xdotool key Return
sleep 0.7
shot coloured
red="255 0 0"
check "a picked colour reaches the ticks" is_pixel coloured $(($(tick_x 50 76) - 100)) $((oy + 2)) "$red"
check "and the label digits" bash -c "convert '$shots/coloured.png' -crop 500x16+$((ox - 510))+$((oy + 21)) +repage -depth 8 -unique-colors txt:- | grep -q '(255,0,0'"
check "but not the square" is_pixel coloured $((ox + 5)) $((oy + 3)) "$orange"

# --- Exit saves the settings, byte for byte ----------------------------------------------
open_menu
xdotool key x
wait_exit
check "exit ends the program with status 0" bash -c "[[ \$(cat '$run/exit-status' 2>/dev/null) == 0 ]]"
expected=$'WindowX=-1500\r\nWindowY=-1500\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=76\r\nbdSize=3\r\n'
check "Zumetra.ini holds the new settings byte for byte" \
  bash -c "[[ \"\$(od -c '$run/Zumetra.ini')\" == \"\$(printf '%s' '$expected' | od -c)\" ]]"

# --- Second start reads them back; exit replaces the file --------------------------------
launch
check "second start: the ruler is back where it was left" wait_pixel $((ox + 5)) $((oy + 3)) "$orange"
sleep 1
shot second
check "second start: horizontal only" is_pixel second $((ox + 5)) "$(($(tick_y 80 76) - 100))" "$white"
check "second start: spacing 76, thickness 3, red" is_pixel second $(($(tick_x 100 76) - 100 + 1)) $((oy + 5)) "$red"

# The keyboard, once a press on the square has given the ruler the focus: three pixels left,
# ten up with Shift, then the menu by Shift+F10 (dismissed) and by the menu key.
xdotool mousemove $((ox + 5)) $((oy + 3)) click 1
sleep 0.5
xdotool key Left Left Left shift+Up
sleep 0.7
shot nudged
nudged_square() {
  is_pixel nudged $((ox + 2)) $((oy - 7)) "$orange" && is_pixel nudged $((ox + 18)) $((oy + 3)) "$white"
}
check "arrows move the ruler a pixel, Shift+Up ten" nudged_square
xdotool key shift+F10
sleep 0.7
shot f10-menu
check "Shift+F10 opens the menu" differ_in nudged f10-menu "300x300+$((ox - 250))+$((oy - 250))"
xdotool key Escape
sleep 0.5
xdotool key Menu
sleep 0.7
shot menu-key
check "the menu key opens the menu" differ_in nudged menu-key "300x300+$((ox - 250))+$((oy - 250))"
xdotool key x
wait_exit
check "second exit: status 0" bash -c "[[ \$(cat '$run/exit-status' 2>/dev/null) == 0 ]]"
expected=$'WindowX=-1545\r\nWindowY=-1650\r\nbdType=yoko\r\nbdColor=255\r\nbdWidth=76\r\nbdSize=3\r\n'
check "second exit saves the nudged place, the rest as it was" \
  bash -c "[[ \"\$(od -c '$run/Zumetra.ini')\" == \"\$(printf '%s' '$expected' | od -c)\" ]]"
check "no temporary file is left behind" bash -c "[[ \$(ls '$run' | grep -cv -e '^Zumetra.ini\$' -e '^exit-status\$') -eq 0 ]]"

# --- A save that fails is told, and the exit status says so ------------------------------
rm -f "$run/Zumetra.ini"
launch
wait_pixel $((ox + 100 + 5)) $((oy + 100 + 3)) "$orange" >/dev/null
mkdir "$run/Zumetra.ini"  # nothing can be renamed over a directory
xdotool mousemove "$(tick_x 90 75)" $((oy + 100 + 5)) click 3
sleep 0.7
xdotool key x
# Access denied is first retried for three seconds, as for a file another program holds.
box_shows() { timeout 8 xdotool search --sync --onlyvisible --name '^Zumetra ver1.0$' >/dev/null; }
check "a failed save shows a message box" box_shows
sleep 0.5
shot save-failed
xdotool key Return
wait_exit
check "a failed save ends with a non-zero status" bash -c "[[ \$(cat '$run/exit-status' 2>/dev/null) != 0 ]]"

# --- Saved places: kept while the square is on the monitor, else the default place -------
place_file() {
  printf 'WindowX=%s\r\nWindowY=%s\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n' "$1" "$2" >"$run/Zumetra.ini"
}
saved_place() { [[ $(head -2 "$run/Zumetra.ini" | tr -d '\r' | paste -sd' ') == "WindowX=$1 WindowY=$2" ]]; }
rm -rf "$run/Zumetra.ini"
# The default place's square, wherever the drags above left ox and oy.
ox0=$(px $origin_x)
oy0=$(px $origin_y)
place_file -14000 -10000
launch
check "a place with most of the scales off the screen is kept" wait_pixel $((ox0 - 933 + 5)) $((oy0 - 667 + 3)) "$orange"
xdotool mousemove $((ox0 - 933 + 5)) $((oy0 - 667 + 3)) click 3
sleep 0.7
xdotool key x
wait_exit
check "and saved again exactly" saved_place -14000 -10000
for place in "30000 0" "-40000 -40000" "340282346638528859811704183484516925440 0"; do
  read -r x y <<<"$place"
  place_file "$x" "$y"
  launch
  check "WindowX=${x:0:12} WindowY=$y, off the monitor, starts at the default place" \
    wait_pixel $((ox0 + 5)) $((oy0 + 3)) "$orange"
  xdotool mousemove $((ox0 + 5)) $((oy0 + 3)) click 3
  sleep 0.7
  xdotool key x
  wait_exit
  check "and exit saves the default place" saved_place 0 0
done
rm -f "$run/Zumetra.ini"

# --- At 144 DPI a twip is a tenth of a pixel ---------------------------------------------
# The system DPI, which takes effect at the next sign-in, as on Windows: Wine 10 keeps the
# monitors' DPI of the session it started with, so the session is ended after the change.
set_dpi() {
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1
  timeout 30 wineserver -w
}
set_dpi 144
rm -rf "$run/Zumetra.ini"
saved_geometry=("$tpp" "$origin_x" "$origin_y" "$ox" "$oy")
tpp=10
origin_x=$((1024 * tpp - 700))
origin_y=$((768 * tpp - 700))
ox=$(px $origin_x)
oy=$(px $origin_y)
launch
check "at 144 DPI the origin is 70 px in from the corner" wait_pixel $((ox + 5)) $((oy + 3)) "$orange"
sleep 1
shot dpi144
square_30_wide() {
  is_pixel dpi144 $((ox + 28)) $((oy + 3)) "$orange" && isnt_pixel dpi144 $((ox + 30)) $((oy + 3)) "$orange"
}
check "at 144 DPI the square is 30 px wide" square_30_wide
check "at 144 DPI tick 10 stands 75 px left of the origin" horizontal_tick_at "$(tick_x 10 75)" $((oy + 5)) dpi144
xdotool mousemove "$(tick_x 10 75)" $((oy + 5)) click 3
sleep 0.7
xdotool key a
sleep 1
check "at 144 DPI the version box and its picture box are laid out at that scale" \
  version_box_scaled 144 dpi144-version
check "at 144 DPI the icon is drawn at that scale" icon_scaled 144
xdotool key Return
sleep 0.5
xdotool mousemove "$(tick_x 10 75)" $((oy + 5)) click 3
sleep 0.7
xdotool key x
wait_exit
# At 168 DPI a pixel is 60/7 twips; the origin 82 px in from the corner.
set_dpi 168
launch
check "at 168 DPI the ruler starts" wait_pixel $((1024 - 82 + 5)) $((768 - 82 + 3)) "$orange"
xdotool mousemove $((1024 - 82 + 5)) $((768 - 82 + 3)) click 3
sleep 0.7
xdotool key a
sleep 1
check "at 168 DPI the version box and its picture box are laid out at that scale" \
  version_box_scaled 168 dpi168-version
check "at 168 DPI the icon is drawn at that scale" icon_scaled 168
xdotool key Return
sleep 0.5
xdotool mousemove $((1024 - 82 + 5)) $((768 - 82 + 3)) click 3
sleep 0.7
xdotool key x
wait_exit
set_dpi 96
read -r tpp origin_x origin_y ox oy <<<"${saved_geometry[*]}"

# shellcheck source=tests/e2e/wine_settings_e2e.sh
source "$here/wine_settings_e2e.sh"

# --- Libraries from the system folder only ----------------------------------------------
# A shcore.dll planted beside the program, with Wine told to prefer a library of that name found
# on the search path over its own: a probe that loads it by its bare name gets the planted one;
# the ruler, asked each monitor's DPI again and showing the colour dialog, does not.
planted_library=${ZUMETRA_PLANTED_LIBRARY:-$(dirname "$exe")/../tests/shcore.dll}
planted=$work/planted
mkdir -p "$planted"
cp "$exe" "$planted/zumetra.exe"
cp "$planted_library" "$planted/shcore.dll"
cp "$wine_probe" "$planted/wine_probe.exe"
saved_overrides=$WINEDLLOVERRIDES
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;shcore=n,b"
(cd "$planted" && wine_run ./wine_probe.exe load shcore.dll >/dev/null 2>&1)
check "a bare-name load from the program's folder takes the planted library" \
  test -e "$planted/planted-library-loaded"
rm -f "$planted/planted-library-loaded"
(cd "$planted" && wine_run ./wine_probe.exe restricted shcore.dll >/dev/null 2>&1)
check "...but not once the program's own restriction of the search is made" \
  test ! -e "$planted/planted-library-loaded"
rm -f "$planted/planted-library-loaded"
(cd "$planted" && wine_run ./zumetra.exe >/dev/null 2>&1; echo $? >"$planted/exit-status") &
wait_pixel $((ox + 100 + 5)) $((oy + 100 + 3)) "$orange" >/dev/null
(cd "$planted" && wine_run ./wine_probe.exe settings >/dev/null 2>&1)
xdotool mousemove "$(tick_x 90 75)" $((oy + 100 + 5)) click 3
sleep 0.7
xdotool key c
sleep 1.5
check "the colour dialog opens from the folder with the planted library" \
  bash -c "[[ -n \$(xdotool search --onlyvisible --name '^Colou?r\$') ]]"
xdotool key Escape
sleep 0.5
xdotool mousemove "$(tick_x 90 75)" $((oy + 100 + 5)) click 3
sleep 0.7
xdotool key x
wait_until 10 test -f "$planted/exit-status"
check "the ruler ran to its exit" bash -c "[[ \$(cat '$planted/exit-status' 2>/dev/null) == 0 ]]"
check "the ruler never loads the planted library" test ! -e "$planted/planted-library-loaded"
export WINEDLLOVERRIDES=$saved_overrides

# --- With a window manager: what the program tells it about each window -----------------
# Stacking and the taskbar belong to the window manager. The mouse checks above run without
# one because of Wine 8: under a window manager it takes the screen-sized ruler for a
# full-screen window and confines the pointer to it, by a grab on an input-only window over
# the whole screen, so no click can fall through; and a menu's own grab ends that grab while
# the window stays, so after the first menu every press lands on it and is lost.
openbox >/dev/null 2>&1 &
wm_pid=$!
wine_run reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
rm -rf "$run/Zumetra.ini"
launch
wait_pixel $((ox + 100 + 5)) $((oy + 100 + 3)) "$orange" >/dev/null
ruler=$(xdotool search --onlyvisible --class '^zumetra.exe$' | head -1)
wm_state_names() {  # wm_state_names WINDOW STATE: the window's _NET_WM_STATE holds that state
  [[ -n $1 ]] && xprop -id "$1" _NET_WM_STATE | grep -q "_NET_WM_STATE_$2"
}
check "the ruler is kept above other windows" wm_state_names "$ruler" ABOVE
check "the ruler has no taskbar button" wm_state_names "$ruler" SKIP_TASKBAR
xdotool mousemove "$(tick_x 90 75)" $((oy + 100 + 5)) click 3
sleep 0.7
xdotool key a
sleep 1.5
shot managed-version
box=$(xdotool search --onlyvisible --name '^Zumetra ver1.0$' | head -1)
in_taskbar() { [[ -n $1 ]] && ! wm_state_names "$1" SKIP_TASKBAR; }
check "the version box has a taskbar button" in_taskbar "$box"
# Motif hints: functions minimise 0x8, maximise 0x10; decorations minimise 0x20, maximise 0x40.
offers_no_min_max() {
  local functions decorations
  [[ -n $1 ]] || return 1
  read -r _ _ _ functions decorations _ < <(xprop -id "$1" _MOTIF_WM_HINTS | tr -d ,)
  (( (functions & 0x18) == 0 && (decorations & 0x60) == 0 ))
}
check "the version box offers no minimise or maximise" offers_no_min_max "$box"
wineserver -k
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null

echo "screenshots in $shots ($(($(date +%s) - start)) s in all)"
checks_summary
