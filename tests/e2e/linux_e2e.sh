#!/usr/bin/env bash
# The real zumetra on a virtual X display, driven and looked at as a user would: pixels of
# screenshots against the ruler's geometry, a window no bigger than what it draws, clicks, a
# drag, the context menu by its access keys, the spacing bar, the version box, the settings
# file written at exit, and the labels drawn from the fonts as they are at each start.
# Usage: tests/e2e/linux_e2e.sh PATH/TO/zumetra   (builds nothing; runs as a plain user)
set -uo pipefail

[[ $# -eq 1 && -x $1 ]] || { echo "usage: $0 PATH/TO/zumetra" >&2; exit 2; }
binary=$(readlink -f "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/e2e/checks.sh
source "$repo/tests/e2e/checks.sh"
"$repo/scripts/deps.sh" qt e2e

# shellcheck source=tests/e2e/ruler_session.sh
source "$repo/tests/e2e/ruler_session.sh"
session_begin

width=1024 height=768
# shellcheck source=tests/e2e/xvfb.sh
source "$repo/tests/e2e/xvfb.sh"
xvfb_start -screen 0 ${width}x${height}x24 -dpi 96 -noreset
pids+=("$XVFB_PID")
wait_until 5 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1

# The desktop: a known colour behind the ruler.
desk="0,128,128"
convert -size ${width}x${height} "xc:rgb($desk)" "$work/desk.png"
display -window root "$work/desk.png"
start_window_manager() {
    # No mouse bindings: a press on the desktop opens no window-manager menu.
    printf '<openbox_config xmlns="http://openbox.org/3.4/rc"><mouse/></openbox_config>\n' >"$work/rc.xml"
    openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_until 10 window_manager_runs || give_up "openbox did not start within 10 s"
}

# Geometry at 96 DPI: 15 twips a pixel; the origin 700 twips in from the right and bottom.
px() { echo $((($1 * 2 + 15) / 30)); }
origin_x=$(px $((width * 15 - 700)))
origin_y=$(px $((height * 15 - 700)))
# Line1(10), the long tick 750 twips left of the origin at the first spacing.
tick_x=$(px $((width * 15 - 700 - 750)))
# Presses go to the upper half of the orange square, which no spacing moves.
grab_x=$((origin_x + 8))
grab_y=$((origin_y + 5))

black_in() {  # black_in X Y W H: some black pixel in that box of the last shot
    [[ $(convert "$shots/$last.png" -crop "$3x$4+$1+$2" +repage txt:- | grep -c '#000000') -gt 0 ]]
}
# --- First run: no settings file, at first with no window manager. ---
run1="$work/run1"
as_user_dir "$run1"
start_ruler "$run1"
check "Line1(0) starts on the origin, over the square" \
    shows start pixels_are "$origin_x" "$origin_y" 0,0,0 "$origin_x" $((origin_y + 9)) 0,0,0
check "Line1(10) is a long tick of 20 px" \
    pixels_are "$tick_x" "$origin_y" 0,0,0 "$tick_x" $((origin_y + 19)) 0,0,0 "$tick_x" $((origin_y + 20)) $desk
x1=$(px $((width * 15 - 700 - 75)))
check "Line1(1) is a short tick of 8 px" \
    pixels_are "$x1" $((origin_y + 7)) 0,0,0 "$x1" $((origin_y + 8)) $desk
check "Line1(100) lies 7500 twips left of the origin" pixels_are "$(px $((width * 15 - 700 - 7500)))" "$((origin_y + 5))" 0,0,0
check "Line1(101) lies 6000 twips above the origin" pixels_are "$((origin_x + 5))" "$(px $((height * 15 - 700 - 6000)))" 0,0,0
check "the orange square sits on the origin" pixels_are $((origin_x + 10)) $((origin_y + 5)) 255,128,0
check "the scroll bar covers the square's lower half" \
    bash -c "[[ ! '$(pixel $((origin_x + 10)) $((origin_y + 15)))' =~ ^(255,128,0|$desk)$ ]]"
label1_x=$(px $((width * 15 - 700 - 750 - 30)))
label_y=$(px $((height * 15 - 700 + 330)))
check "Label1(1) shows black digit pixels" black_in "$label1_x" "$label_y" 12 16
check "the desktop shows between the digit's strokes" pixels_are "$label1_x" "$label_y" "$desk"
check "the desktop shows through the rest of the window" \
    pixels_are 200 200 $desk $((origin_x - 3)) $((origin_y - 3)) $desk
check "no pixel of the key colour reaches the screen" no_key_colour
check "the window covers the box of what is drawn, no more" covers_what_is_drawn

check "a transparent pixel is not the ruler's" not is_ruler_window "$(pointer_window 300 300)"
check "the orange square is the ruler's" is_ruler_window "$(pointer_window "$grab_x" "$grab_y")"
before=$(visible_windows)
# No menu must show: each press is given the time a menu takes to show.
xdotool mousemove 300 300 click 3
sleep 0.4
check "a right press on a transparent pixel opens no menu" test "$(visible_windows)" -eq "$before"
xdotool mousemove "$((label1_x + 2))" "$((label_y + 6))" click 3
sleep 0.4
check "a right press on a label opens no menu" test "$(visible_windows)" -eq "$before"
xdotool mousemove $((origin_x + 10)) $((origin_y + 15)) click 3
sleep 0.4
check "a right press on the scroll bar opens no menu" test "$(visible_windows)" -eq "$before"

# With no window manager only the ruler keeps itself on top: a window mapped over the square,
# then raised again, goes below it.
convert -size 300x200 'xc:rgb(200,0,200)' "$work/other.png"
display -geometry +$((origin_x - 250))+$((origin_y - 150)) "$work/other.png" &
pids+=($!)
other=$(timeout 10 xdotool search --sync --onlyvisible --class display | head -1)
[[ -n $other ]] || give_up "the ordinary window did not map within 10 s"
check "with no window manager a window mapped over the ruler goes below it" \
    shows bare-other pixels_are "$grab_x" "$grab_y" 255,128,0 $((origin_x - 150)) $((origin_y - 100)) 200,0,200
xdotool windowraise "$other"
# The ruler must still be on top once it has had the time to answer the raise.
sleep 0.5
shot bare-raised
check "with no window manager a window raised over the ruler goes below it" \
    pixels_are "$grab_x" "$grab_y" 255,128,0 $((origin_x - 150)) $((origin_y - 100)) 200,0,200
kill "${pids[-1]}" 2>/dev/null
wait "${pids[-1]}" 2>/dev/null
unset 'pids[-1]'

# The rest runs under a window manager, which finds the ruler mapped and leaves it be.
start_window_manager

check "the window manager leaves the ruler as it is, off the taskbar and pager" unmanaged

# Spacing: the right arrow narrows the ticks by one twip a click.
xdotool mousemove $((origin_x + 17)) $((origin_y + 15)) click --repeat 3 1
tick_x=$(px $((width * 15 - 700 - 720)))
check "after three clicks on the right arrow Line1(100) lies 7200 twips left of the origin" \
    shows spacing pixels_are "$(px $((width * 15 - 700 - 7200)))" $((origin_y + 5)) 0,0,0 "$(px $((width * 15 - 700 - 7500)))" $((origin_y + 5)) $desk

# Thickness 3 by its access key and two steps down.
menu "$grab_x" "$grab_y" s Down Down Return
check "thickness 3 draws the ticks 3 px wide" \
    shows thick pixels_are $((tick_x - 1)) $((origin_y + 10)) 0,0,0 $((tick_x + 1)) $((origin_y + 10)) 0,0,0 $((tick_x - 2)) $((origin_y + 10)) $desk
check "the window grows with the thicker ticks and narrower spacing" shows thick covers_what_is_drawn

# The colour dialog, cancelled: nothing changes.
menu "$grab_x" "$grab_y" c
check "the colour dialog opens" wait_until 5 dialog_shows
shot color
xdotool key Escape
wait_until 5 not dialog_shows
check "cancelling the colour dialog keeps the ticks black" \
    shows color-cancelled pixels_are "$tick_x" $((origin_y + 10)) 0,0,0

# The version box: Escape and Enter hide it, as its OK button does.
menu "$grab_x" "$grab_y" a
box=$(timeout 5 xdotool search --sync --onlyvisible --name 'Zumetra ver1.0' | head -1)
check "the version item shows the version box" test -n "$box"
last=version
shot $last
check "the version box is listed on the taskbar" not wm_state_has "$box" SKIP_TASKBAR
xdotool windowactivate --sync "$box" key Escape
check "Escape hides the version box" wait_until 5 not version_box_shows
menu "$grab_x" "$grab_y" a
box=$(timeout 5 xdotool search --sync --onlyvisible --name 'Zumetra ver1.0' | head -1)
xdotool windowactivate --sync "$box" key Return
check "Enter hides the version box" wait_until 5 not version_box_shows

# Only the horizontal scale, by the access key and one step down.
menu "$grab_x" "$grab_y" m Down Return
check "horizontal only hides the vertical scale" \
    shows yoko pixels_are $((origin_x + 5)) "$(px $((height * 15 - 700 - 6000)))" "$desk"
check "the window shrinks to the horizontal scale" shows yoko covers_what_is_drawn

# A drag 100 px left and 50 px up, in quick steps.
placed=$(ruler_geometry)
xdotool mousemove "$grab_x" "$grab_y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((grab_x - step * 10)) $((grab_y - step * 5))
done
wait_until 5 ruler_moved_by -100 -50 "$placed"
xdotool mouseup 1
check "the dragged ruler follows the pointer" \
    shows dragged pixels_are $((tick_x - 100)) $((origin_y - 40)) 0,0,0 $((grab_x - 100)) $((grab_y - 50)) 255,128,0
check "the window moved with what it draws" covers_what_is_drawn

# A menu opened during a drag, by its key or by a right press, ends the drag where it is: the
# pointer's further travel moves the ruler no more. Each leaves it 10 px left and is undone.
for opener in "key Menu" "mousedown 3"; do
    placed=$(ruler_geometry)
    xdotool mousemove $((grab_x - 100)) $((grab_y - 50)) mousedown 1
    for step in 1 2; do xdotool mousemove $((grab_x - 100 - step * 5)) $((grab_y - 50)); done
    wait_until 5 ruler_moved_by -10 0 "$placed"
    # shellcheck disable=SC2086
    xdotool $opener
    check "a menu opened by \"$opener\" during a drag shows" wait_until 5 more_windows_than 1
    for step in 3 4 5 6; do xdotool mousemove $((grab_x - 100 - step * 5)) $((grab_y - 50)); done
    # The ruler must not follow: the motions are given the time a move takes.
    sleep 0.2
    [[ $opener == "mousedown 3" ]] && xdotool mouseup 3
    xdotool mouseup 1 key Escape
    wait_until 5 not more_windows_than 1
    check "...and the drag stopped where the menu opened" \
        shows menu-in-drag pixels_are $((grab_x - 110)) $((grab_y - 50)) 255,128,0
    xdotool mousemove $((grab_x - 110)) $((grab_y - 50)) mousedown 1 \
        mousemove $((grab_x - 105)) $((grab_y - 50)) mousemove $((grab_x - 100)) $((grab_y - 50)) mouseup 1
    check "...and a drag puts it back" wait_until 5 ruler_moved_by 0 0 "$placed"
done

check "after presses have raised it the ruler is still unmanaged" unmanaged

# An ordinary window over the ruler stays below it.
display -geometry +$((origin_x - 250))+$((origin_y - 150)) "$work/other.png" &
pids+=($!)
check "an ordinary window opens below the top-most ruler" \
    shows other pixels_are $((grab_x - 100)) $((grab_y - 50)) 255,128,0 $((origin_x - 150)) $((origin_y - 100)) 200,0,200
kill "${pids[-1]}" 2>/dev/null

menu $((grab_x - 100)) $((grab_y - 50)) x
check "exit ends the program with status 0" ended_with 0
printf 'WindowX=-1500\r\nWindowY=-750\r\nbdType=yoko\r\nbdColor=0\r\nbdWidth=72\r\nbdSize=3\r\n' >"$work/expected.ini"
check "exit writes Zumetra.ini byte for byte" cmp "$run1/Zumetra.ini" "$work/expected.ini"

# --- Second run: the settings come back. ---
start_ruler "$run1"
check "the ruler starts where it was left, 3 px thick, horizontal only" \
    shows restart pixels_are $((tick_x - 101)) $((origin_y - 40)) 0,0,0 $((tick_x - 99)) $((origin_y - 40)) 0,0,0 $((origin_x - 95)) $((origin_y - 50 - 4)) $desk
# The keyboard, once a press on the square has given the ruler the focus: two pixels right,
# ten down with Shift, then the menu by Shift+F10 (dismissed) and by the menu key.
xdotool mousemove $((grab_x - 100)) $((grab_y - 50)) click 1
wait_until 5 ruler_has_focus
xdotool key Right Right shift+Down
check "arrows move the ruler a pixel, Shift+Down ten" \
    shows nudged pixels_are $((origin_x - 88)) $((origin_y - 38)) 255,128,0 $((origin_x - 90)) $((origin_y - 48)) "$desk"
xdotool key shift+F10
check "Shift+F10 opens the menu" wait_until 5 more_windows_than "$before"
xdotool key Escape
wait_until 5 not more_windows_than "$before"
xdotool key Menu
check "the menu key opens the menu" wait_until 5 more_windows_than "$before"
shot menu-key
xdotool key x
check "the second exit ends with status 0" ended_with 0
printf 'WindowX=-1470\r\nWindowY=-600\r\nbdType=yoko\r\nbdColor=0\r\nbdWidth=72\r\nbdSize=3\r\n' >"$work/expected.ini"
check "the second exit saves the nudged place" cmp "$run1/Zumetra.ini" "$work/expected.ini"

# --- Third run: a directory the ruler cannot write to. ---
run3="$work/run3"
as_user_dir "$run3"
printf 'bdType=tate\r\n' >"$run3/Zumetra.ini"
chmod 555 "$run3"
start_ruler "$run3"
menu "$grab_x" "$grab_y" x
message=$(timeout 5 xdotool search --sync --onlyvisible --name 'Zumetra ver1.0' | head -1)
check "a failed save shows a message box" test -n "$message"
last=message
shot $last
[[ -n $message ]] && xdotool windowactivate --sync "$message" key Return
check "a failed save ends with a failure status" ended_with 1
check "a failed save keeps the old file" bash -c "[[ \$(cat '$run3/Zumetra.ini') == \$'bdType=tate\r' ]]"

# --- Fourth run: a desktop at 144 DPI, with the scale factors users set for such a screen. A
# pixel is 10 twips; the lines stay one pixel sharp, with no scaling to blur or stretch them. ---
run4="$work/run4"
as_user_dir "$run4"
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t144\n')"
start_ruler "$run4" QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=1.5 QT_AUTO_SCREEN_SCALE_FACTOR=1 \
    QT_ENABLE_HIGHDPI_SCALING=1
px() { echo $((($1 + 5) / 10)); }
check "at 144 DPI Line1(10) lies 75 px left of the origin" \
    shows dpi144 pixels_are "$(px $((width * 10 - 700 - 750)))" "$(px $((height * 10 - 700 + 100)))" 0,0,0 \
    "$(px $((width * 10 - 700 - 750 + 10)))" "$(px $((height * 10 - 700 + 100)))" "$desk"
check "at 144 DPI the scale shows only its colour and the desktop's" \
    test "$(convert "$shots/$last.png" -crop "500x20+$(px $((width * 10 - 700 - 5000)))+$(px $((height * 10 - 700)))" +repage -unique-colors -format %w info:)" -eq 2
check "at 144 DPI and any scale factor the window still covers what is drawn pixel for pixel" \
    covers_what_is_drawn
kill "$ruler_pid"
ended_with 0 >/dev/null

# shellcheck source=tests/e2e/linux_settings_e2e.sh
source "$repo/tests/e2e/linux_settings_e2e.sh"

# --- Fifth run: the labels come from the fonts as they are at each start. A change of the
# fonts' configuration, of Xft.dpi or of QT_FONT_DPI shows at the next start; the program uses
# no file but Zumetra.ini, and a label cache an earlier version left is neither read nor
# removed. ---
run5="$work/run5"
as_user_dir "$run5"
xdotool mousemove 300 300
labels_shot() {  # labels_shot NAME [VAR=VALUE...]: the ruler started in run5, shot, ended
    local name=$1
    shift
    start_ruler "$run5" "$@"
    shot "$name"
    kill -s TERM "$(xdotool getwindowpid "$ruler")"
    ended_with 0 >/dev/null
}
# Every file the ruler opens, makes, renames or removes, under strace, a log for each thread
# so that no call is split in two.
writes_only_settings() {  # writes_only_settings STRACE-LOG...: nothing written, made or
    # removed but Zumetra.ini (and its temporary files beside it) and devices
    ! cat "$@" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|creat\(|mkdir|rename|unlink' | grep -v '= -1 E' |
        grep -vE '"(/dev/[^"]*|([^"]*/)?Zumetra\.ini[^"/]*)"' | grep -q .
}
# shellcheck disable=SC2054  # strace's list of calls
ruler_wrapper=(strace -ff -qq -o "$run5/strace" -e trace=openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat)
mkdir -p "$run5/.cache/zumetra"
# An earlier version's cache with a crafted outline that would take every click on the screen.
printf 'zumetra-labels 1\nstamp 0\ninputs 0\nsizes 0\noutlines 1\n1 1 0 0 65536 65536\n' >"$run5/.cache/zumetra/labels"
cp "$run5/.cache/zumetra/labels" "$work/leftover"
[[ ${#runner[@]} -eq 0 ]] || chown -R "$user" "$run5/.cache"
labels_shot plain
ruler_wrapper=()
check "the labels are drawn" black_in "$label1_x" "$label_y" 12 16
check "a transparent pixel is not taken by a leftover label cache" \
    not is_ruler_window "$(pointer_window 300 300)"
check "a leftover label cache is left as it was" cmp "$run5/.cache/zumetra/labels" "$work/leftover"
check "nothing under the program's cache directory is opened" \
    not grep -q "$run5/.cache/zumetra" "$run5"/strace.*
check "no file but Zumetra.ini is written, made or removed" writes_only_settings "$run5"/strace.*
rm -f "$run5"/strace.*
# The user's own fontconfig file: FreeType's autohinter for every font, then the labels' face
# rejected, so that another installed face takes its place.
mkdir -p "$run5/.config/fontconfig"
fontconfig_user() {
    printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>%s</fontconfig>\n' "$1" \
        >"$run5/.config/fontconfig/fonts.conf"
}
fontconfig_user '<match target="font"><edit name="autohint" mode="assign"><bool>true</bool></edit></match>'
labels_shot autohinted
check "the fonts' rendering changed in the user's fontconfig file shows at the next start" \
    not same_area plain 0 0 $width $height
# By its family: fontconfig 2.15 no longer matches a glob of the file such as */ipagp.ttf.
fontconfig_user '<selectfont><rejectfont><pattern><patelt name="family"><string>IPAPGothic</string></patelt></pattern></rejectfont></selectfont>'
labels_shot other-face
check "another face put in the labels' place shows at the next start" \
    not same_area plain 0 0 $width $height
check "with another face the labels are still drawn" black_in "$label1_x" "$label_y" 12 16
rm -r "$run5/.config/fontconfig"
labels_shot plain-again
check "the system's fonts back, the labels are as at first" same_area plain 0 0 $width $height
xrdb -merge <<<'Xft.dpi: 120'
labels_shot xft-dpi-120
xprop -root -remove RESOURCE_MANAGER
check "a change of Xft.dpi shows at the next start" not same_area plain 0 0 $width $height
labels_shot qt-font-dpi-120 QT_FONT_DPI=120
check "a change of QT_FONT_DPI shows at the next start" not same_area plain 0 0 $width $height
check "QT_FONT_DPI=120 draws the ruler as Xft.dpi 120 does" same_area xft-dpi-120 0 0 $width $height
# A DPI no screen has is unusable, said once: the ruler is laid out at 96 DPI, not over the whole
# screen, and keeps its saved place.
cp "$run5/Zumetra.ini" "$work/before-absurd-dpi.ini"
labels_shot qt-font-dpi-absurd QT_FONT_DPI=100000
check "QT_FONT_DPI=100000 is unusable: the ruler is drawn as at 96 DPI" \
    same_area plain 0 0 $width $height
check "...and one line says so" test "$(grep -c 'DPI of 100000 is unusable' "$work/zumetra.log")" -eq 1
xrdb -merge <<<'Xft.dpi: 2000'
labels_shot xft-dpi-absurd
xprop -root -remove RESOURCE_MANAGER
check "Xft.dpi 2000 is unusable too" same_area plain 0 0 $width $height
check "...and the saved place stays where it was" cmp "$run5/Zumetra.ini" "$work/before-absurd-dpi.ini"
# Qt draws glyphs larger than QT_MAX_CACHED_GLYPH_SIZE pixels as outlines, which the labels'
# direct drawing does not know: the check against Qt's drawing after the start finds it, says
# so, and Qt draws the captions anew.
drawn_anew_by_qt() { tail -n "+$1" "$work/zumetra.log" | grep -q 'Qt draws the captions'; }
log_from=$(($(wc -l <"$work/zumetra.log") + 1))
start_ruler "$run5" QT_MAX_CACHED_GLYPH_SIZE=8
check "labels the direct face does not draw as Qt does are found out after the start" \
    wait_until 3 drawn_anew_by_qt "$log_from"
check "...and drawn anew by Qt" shows small-glyph-cache not same_area plain 0 0 $width $height
kill -s TERM "$(xdotool getwindowpid "$ruler")"
ended_with 0 >/dev/null

# --- A Wayland session showing the program on a plain X server (nested, or across ssh): the
# window manager gives the focus there, so a press takes no hold of the keyboard. ---
# shellcheck disable=SC2046  # pkg-config's flags are words of their own
keyboard_grabbed=$(built_helper keyboard_grabbed $(pkg-config --cflags --libs xcb))
run6="$work/run6"
as_user_dir "$run6"
start_ruler "$run6" WAYLAND_DISPLAY=wayland-0
xdotool mousemove "$grab_x" "$grab_y" click 1
# No grab must come: the press is given the time a grab takes.
sleep 0.3
check "in a Wayland session on a plain X server a press grabs no keyboard" not "$keyboard_grabbed"
kill "$ruler_pid"
wait "$ruler_pid" 2>/dev/null

# --- No X display: one line saying what is missing, a plain failure, no abort. ---
no_display() {  # no_display EXPECTED-TEXT ENVIRONMENT...
    local expected=$1 status=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$work/zumetra" >"$work/out" 2>"$work/err" || status=$?
    [[ $status -eq 1 && ! -s $work/out && $(wc -l <"$work/err") -eq 1 && $(cat "$work/err") == *"$expected"* ]]
}
check "without DISPLAY it says so and ends with status 1" no_display "DISPLAY is not set"
unserved_display || give_up "no display number is free of a server"
check "with a display that is not there it names it and ends with status 1" \
    no_display "cannot open the X display \":$UNSERVED_DISPLAY\"" DISPLAY=":$UNSERVED_DISPLAY"
unserved_display_free
check "on Wayland without XWayland it says XWayland is needed" \
    no_display "needs XWayland" WAYLAND_DISPLAY=wayland-0

[[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && echo "screenshots in $shots"
checks_summary
