#!/usr/bin/env bash
# The real zumetra under the window managers and compositors of the common desktops, each
# with and without a bottom panel that reserves its height: the ruler maps around what it
# draws, in its place, no manager takes it over, it stays above raised and activated windows
# and above the panel, its gaps stay see-through and click-through with no shadow or dimming,
# the menu opens at the press, a drag follows the pointer exactly, partly off the screen too,
# the press gives it the keyboard, and exit saves the place it was moved to.
# Usage: tests/e2e/desktops_e2e.sh PATH/TO/zumetra [DESKTOP...]
#   desktops: openbox xfwm4 xfwm4-compositor kwin mutter openbox-picom (all when none given)
set -uo pipefail

[[ $# -ge 1 && -x $1 ]] || { echo "usage: $0 PATH/TO/zumetra [DESKTOP...]" >&2; exit 2; }
binary=$(readlink -f "$1")
shift
desktops=("$@")
((${#desktops[@]})) || desktops=(openbox xfwm4 xfwm4-compositor kwin mutter openbox-picom)
repo=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/e2e/checks.sh
source "$repo/tests/e2e/checks.sh"
# shellcheck source=tests/e2e/ruler_session.sh
source "$repo/tests/e2e/ruler_session.sh"
# shellcheck source=tests/e2e/xvfb.sh
source "$repo/tests/e2e/xvfb.sh"
"$repo/scripts/deps.sh" qt e2e desktops
session_begin
as_user_dir "$work/home"

width=1024 height=768
panel_height=40 panel_colour=48,80,160
# Geometry at 96 DPI: 15 twips a pixel; the origin 700 twips in from the right and bottom.
px() { echo $((($1 * 2 + 15) / 30)); }
origin_x=$(px $((width * 15 - 700)))
origin_y=$(px $((height * 15 - 700)))
# Line1(10), the long tick of the horizontal scale 750 twips left of the origin: 20 px down
# from the origin, into the panel's band.
tick_x=$(px $((width * 15 - 700 - 750)))
# Line1(101), the vertical scale's far end.
far_y=$(px $((height * 15 - 700 - 6000)))
# Presses go to the upper half of the orange square.
grab_x=$((origin_x + 8))
grab_y=$((origin_y + 5))
# The drag: 100 px left and 50 px up, then on to 900 px left and 600 px up of the start,
# most of the window off the screen.
far_dx=-900 far_dy=-600

cat >"$work/tint2rc" <<EOF
rounded = 0
border_width = 0
background_color = #3050a0 100
panel_items = T
panel_size = 100% $panel_height
panel_position = bottom center horizontal
panel_layer = top
panel_background_id = 1
strut_policy = follow_size
wm_menu = 0
EOF
# An ordinary window behind the ruler's corner and its vertical scale, a colour a shadow or a
# dimming would darken: some managers paint no desktop but black.
other_x=600 other_y=250 other_colour=200,0,200
convert -size 400x460 "xc:rgb($other_colour)" "$work/other.png"

start_desktop() {  # start_desktop NAME: Xvfb, a desktop colour, a session bus, the window manager
    xvfb_start -screen 0 ${width}x${height}x24 -dpi 96 -noreset
    pids+=("$XVFB_PID")
    wait_until 5 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
    # A plain colour, not a picture: on a root picture that no wallpaper property names,
    # picom leaves the trail of every window moved.
    xsetroot -solid '#008080'
    local bus wm
    bus=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(sed -n 2p <<<"$bus")")
    case $1 in
        openbox | openbox-picom) wm=(openbox) wm_name=Openbox ;;
        xfwm4) wm=(xfwm4 --compositor=off) wm_name=Xfwm4 ;;
        xfwm4-compositor) wm=(xfwm4 --compositor=on) wm_name=Xfwm4 ;;
        kwin) wm=(env QT_QPA_PLATFORM=xcb kwin_x11) wm_name=KWin ;;
        mutter) wm=(mutter --x11) wm_name=Mutter ;;
    esac
    "${as_user[@]}" "${wm[@]}" >"$work/wm.log" 2>&1 &
    pids+=($!)
    wait_until 10 wm_runs
    if [[ $1 == openbox-picom ]]; then
        # The test's own windows cast no shadow, so that no shade on the screen comes from
        # anything but the ruler.
        "${as_user[@]}" picom --backend xrender --no-use-damage -c --shadow-exclude "class_i ^= 'display'" \
            --shadow-exclude "class_i = 'tint2'" >"$work/picom.log" 2>&1 &
        pids+=($!)
    fi
    # Compositing managers start painting a moment after they took the screen, and nothing
    # a script can read says when.
    case $1 in
        openbox-picom | xfwm4-compositor | kwin | mutter) sleep 2 ;;
    esac
}

wm_runs() {  # the window manager that owns the screen is the one asked for
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [[ -n $check && $(xprop -id "$check" _NET_WM_NAME 2>/dev/null) == *"\"$wm_name\""* ]]
}

stop_desktop() {  # the last started first, the display last, so that none is cut off
    local i
    for ((i = ${#pids[@]} - 1; i > 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    xvfb_stop
    pids=()
}

panel_in_place() {  # the panel reserves its band at the bottom and shows there
    xprop -root _NET_WORKAREA | grep -q "0, 0, $width, $((height - panel_height))" &&
        pixels_are 300 $((height - 3)) $panel_colour
}

menu_at() {  # menu_at X Y: a context menu is shown with that point on its edge
    local popup geometry
    # The first menu of a run waits for Qt's font database, which a busy machine reads in
    # longer than a person's glance.
    wait_until 3 popup_shows || return 1
    geometry=$(xwininfo -id "$popup" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, x + w, y + h}')
    read -r left top right bottom <<<"$geometry"
    near() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }
    within() { (($1 >= $2 - 1 && $1 <= $3 + 1)); }
    { within "$1" "$left" "$right" && { near "$2" "$top" || near "$2" "$bottom"; }; } ||
        { within "$2" "$top" "$bottom" && { near "$1" "$left" || near "$1" "$right"; }; }
}

popup_shows() {  # popup: a window of the program's other than the ruler is mapped
    popup=$(xdotool search --onlyvisible --class zumetra | grep -vx "$ruler" | head -1)
    [[ -n $popup ]]
}

drag() {  # drag DX DY: a left drag from the grab point, in quick steps
    local placed
    placed=$(ruler_geometry)
    xdotool mousemove "$grab_x" "$grab_y" mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((grab_x + step * $1 / 10)) $((grab_y + step * $2 / 10))
    done
    wait_until 5 ruler_moved_by "$1" "$2" "$placed"
    xdotool mouseup 1
    grab_x=$((grab_x + $1)) grab_y=$((grab_y + $2))
}

ruler_is_at() {  # ruler_is_at DX DY: the ruler's window lies that far from its start, as large
    local x y w h
    read -r x y w h <<<"$start_box"
    [[ $(ruler_geometry) == "$((x + $1)),$((y + $2)) ${w}x${h}" ]]
}

saved_place() {  # saved_place X Y: Zumetra.ini holds that place, in pixels
    grep -q $'^WindowX='$(($1 * 15))$'\r$' "$run/Zumetra.ini" &&
        grep -q $'^WindowY='$(($2 * 15))$'\r$' "$run/Zumetra.ini"
}

other_shows() {  # the ordinary window shows its colour at its client corner, in the last shot
    local x y
    read -r x y <<<"$(client_corner "$other")"
    [[ -n $y ]] && pixels_are $((x + 10)) $((y + 10)) "$other_colour"
}

client_corner() {  # client_corner WINDOW: "X Y" of its client area on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# A tick of the vertical scale lies on every fifth row above the origin, from its column on;
# the ruler moved by ruler_dx, ruler_dy from its start.
ruler_dx=0 ruler_dy=0
box_tick_row() {  # box_tick_row: box_x, box_y, the box's client corner; scale_x, scale_y, a tick in its top strip
    read -r box_x box_y <<<"$(client_corner "$box")"
    scale_x=$((origin_x + 2 + ruler_dx))
    local k
    for ((k = 1; k <= 80; k++)); do
        scale_y=$(($(px $((height * 15 - 700 - 75 * k))) + ruler_dy))
        ((scale_y >= box_y + 1 && scale_y <= box_y + 6)) && return 0
    done
    return 1
}
box_over_scale() {  # the version box, not the ruler, shows over a tick the box covers
    box_tick_row || return 1
    # The box's top strip shows only its face colour.
    local face
    face=$(pixel $((box_x + 2)) $((box_y + 2)))
    [[ $face != 0,0,0 && $(pixel "$scale_x" "$scale_y") == "$face" ]]
}
box_takes_presses() {  # a press on the box where the ruler's scale runs under it goes to the box
    box_tick_row && not is_ruler_window "$(pointer_window "$scale_x" "$scale_y")"
}
box_above() {  # the version box lies above the ruler, for the eye and for presses
    box_takes_presses && box_over_scale
}
box_above_and_other_below() {
    box_above && pixels_are $((origin_x + 5)) $((origin_y - 350)) 0,0,0
}

window_place() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/^ *Position: \([0-9,-]*\).*/\1/p'; }
moved_from() { [[ $(window_place "$1") != "$2" ]]; }  # moved_from WINDOW X,Y
move_window() {  # move_window WINDOW X Y: asks the window manager to move it there
    local before
    before=$(window_place "$1")
    xdotool windowmove "$1" "$2" "$3" 2>/dev/null
    # xdotool's --sync waits for ever where the window does not move (a frame's window, or
    # one already there): this says so instead.
    wait_until 2 moved_from "$1" "$before" ||
        echo "window $1 (its client's corner at $before) did not move for a move to $2,$3"
}

version_box() {  # the version box's window, not a frame of that title: mutter 48 draws its
    # frames in windows of a client of its own, which carry the title
    local window
    for window in $(xdotool search --onlyvisible --name '^Zumetra ver1.0$' 2>/dev/null); do
        xprop -id "$window" WM_CLASS | grep -q '"zumetra"' && { echo "$window"; return; }
    done
    return 1
}
own_windows_checks() {  # own_windows_checks NAME: the program's own windows above the ruler
    local name=$1
    menu "$grab_x" "$grab_y" a
    wait_until 5 version_box >/dev/null
    box=$(version_box)
    check "$name: the version box opens" test -n "$box"
    [[ -n $box ]] || return
    # Over the vertical scale, most of it to the scale's left.
    move_window "$box" $((origin_x - 150)) $((origin_y - 300))
    check "$name: the version box lies above the ruler" shows "$name-box" box_above
    # The box must stay above: each step is given the time the ruler takes to answer it.
    xdotool mousemove "$grab_x" "$grab_y" click 1
    sleep 0.5
    shot "$name-box-pressed"
    check "$name: ...and still does after a press on the ruler" box_above
    xdotool windowactivate --sync "$other" 2>/dev/null
    xdotool windowraise "$other"
    sleep 0.5
    shot "$name-box-other"
    check "$name: ...and after another window was raised, which stays below the ruler" \
        box_above_and_other_below
    # Dragged while the box is open, the ruler stays below it, and back.
    drag -60 -40
    ruler_dx=-60 ruler_dy=-40
    check "$name: ...and after the ruler was dragged under it" shows "$name-box-dragged" box_above
    ruler_dx=0 ruler_dy=0
    drag 60 40
    xdotool windowactivate --sync "$box" key Escape 2>/dev/null
    check "$name: Escape hides the version box" wait_until 5 not version_box_shows
    check "$name: the ruler shows again where the box was, above the other window" \
        shows "$name-box-closed" pixels_are $((origin_x + 2)) $((origin_y - 250)) 0,0,0 $((origin_x + 5)) $((origin_y - 350)) 0,0,0

    # The colour dialog is modal: a press on the ruler neither drags it nor opens the menu.
    menu "$grab_x" "$grab_y" c
    check "$name: the colour dialog opens" wait_until 5 dialog_shows
    local dialogs
    dialogs=$(visible_windows)
    shot "$name-colour"
    # Nothing must move or open: the presses are given the time the ruler takes to answer.
    xdotool mousemove "$grab_x" "$grab_y" mousedown 1 mousemove $((grab_x - 60)) $((grab_y - 40))
    sleep 0.3
    xdotool mouseup 1
    check "$name: with the colour dialog open a drag on the ruler does not move it" ruler_is_at 0 0
    xdotool mousemove "$grab_x" "$grab_y" click 3
    sleep 0.5
    check "$name: ...and a right press opens no menu" test "$(visible_windows)" -eq "$dialogs"
    shot "$name-colour-pressed"
    local dialog
    dialog=$(xdotool search --onlyvisible --class zumetra | grep -vx "$ruler" | head -1)
    xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null
    check "$name: the colour dialog closes on Escape" wait_until 5 not more_windows_than 1
}

settled_shot() {  # settled_shot NAME: a shot once the screen has stopped changing, within 3 s
    # A busy window manager may still be focusing or shading the windows it has just mapped.
    local i
    shot "$1"
    for ((i = 0; i < 10; i++)); do
        mv "$shots/$1.png" "$work/previous.png"
        shot "$1"
        [[ $(compare -metric AE "$work/previous.png" "$shots/$1.png" null: 2>&1) == 0 ]] && return
    done
}

desktop_checks() {  # desktop_checks DESKTOP [panel]
    local name=$1${2:++$2}
    run="$work/run-$name"
    start_desktop "$1"
    check "$name: $wm_name manages the screen" wm_runs
    if [[ -n ${2:-} ]]; then
        "${as_user[@]}" tint2 -c "$work/tint2rc" >"$work/panel.log" 2>&1 &
        pids+=($!)
        shows "$name-panel" panel_in_place
    fi
    display -geometry +$other_x+$other_y "$work/other.png" &
    pids+=($!)
    local other
    other=$(timeout 10 xdotool search --sync --onlyvisible --class display | head -1)
    move_window "$other" $other_x $other_y
    shows "$name-before" other_shows
    settled_shot "$name-before"
    [[ -n ${2:-} ]] && check "$name: the panel reserves its band" panel_in_place
    as_user_dir "$run"
    grab_x=$((origin_x + 8)) grab_y=$((origin_y + 5))
    start_ruler "$run"
    # No shadow or dimming must come: the window manager is given the time it takes to add one.
    sleep 1
    shot "$name-start"
    check "$name: the ruler maps around what it draws, as on a bare display" ruler_is_at 0 0
    check "$name: no window manager takes it over or lists it on a taskbar" unmanaged
    check "$name: the square, a long tick into the panel's band and the far end show" \
        pixels_are $((origin_x + 10)) "$grab_y" 255,128,0 "$tick_x" $((origin_y + 19)) 0,0,0 \
        $((origin_x + 5)) "$far_y" 0,0,0
    check "$name: no shadow or dimming around the ruler" \
        same_area "$name-before" 700 400 $((origin_x - 700)) $((origin_y - 40 - 400))
    check "$name: no pixel of the key colour reaches the screen" no_key_colour
    check "$name: a see-through pixel is click-through" not is_ruler_window "$(pointer_window $((origin_x - 40)) $((origin_y - 40)))"

    xdotool mousemove "$grab_x" "$grab_y" click 3
    check "$name: the menu opens at the press" menu_at "$grab_x" "$grab_y"
    xdotool key Escape
    wait_until 5 not more_windows_than 1

    # The ordinary window activated and raised: the ruler stays above it.
    # The ruler must stay above: the raise is given the time the ruler takes to answer it.
    xdotool windowactivate --sync "$other" 2>/dev/null
    xdotool windowraise "$other"
    sleep 0.5
    shot "$name-other"
    check "$name: an activated, raised window over the ruler stays below it" \
        pixels_are $((origin_x - 30)) 400 $other_colour $((origin_x + 5)) $((origin_y - 350)) 0,0,0
    if [[ -n ${2:-} ]]; then
        xdotool search --class tint2 2>/dev/null | while read -r panel; do xdotool windowraise "$panel"; done
        sleep 0.3
        shot "$name-panel-raised"
        check "$name: a raised panel stays below the ruler" \
            pixels_are $((origin_x + 10)) "$grab_y" 255,128,0 "$tick_x" $((origin_y + 19)) 0,0,0
    fi

    own_windows_checks "$name"

    drag -100 -50
    check "$name: a drag moves the ruler exactly with the pointer" ruler_is_at -100 -50
    check "$name: ...and the ruler shows where it was dragged" \
        shows "$name-dragged" pixels_are "$grab_x" "$grab_y" 255,128,0 $((tick_x - 100)) $((origin_y - 50 + 19)) 0,0,0
    drag $((far_dx + 100)) $((far_dy + 50))
    check "$name: a drag partly off the screen too" ruler_is_at "$far_dx" "$far_dy"
    check "$name: ...where the ruler stays visible, above everything" \
        shows "$name-far" pixels_are "$grab_x" "$grab_y" 255,128,0
    # The press gave the ruler the keyboard, though no window manager hands it the focus.
    xdotool key Left
    check "$name: the left arrow then moves it a pixel" wait_until 5 ruler_is_at $((far_dx - 1)) "$far_dy"

    menu "$grab_x" "$grab_y" x
    check "$name: exit ends the program with status 0" ended_with 0
    check "$name: exit saves the place it was moved to" saved_place $((far_dx - 1)) $far_dy
    stop_desktop
}

# The box of what the ruler draws at its start, on a bare display where nothing else changes
# the screen: every desktop maps its window there.
xvfb_start -screen 0 ${width}x${height}x24 -dpi 96 -noreset
pids+=("$XVFB_PID")
wait_until 5 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
xsetroot -solid '#008080'
as_user_dir "$work/bare"
start_ruler "$work/bare"
check "on a bare display the ruler's window is the box of what it draws" shows bare covers_what_is_drawn
start_box=$(ruler_geometry | tr ',x' '  ')
stop_desktop

for desktop in "${desktops[@]}"; do
    desktop_checks "$desktop"
    desktop_checks "$desktop" panel
done

[[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && echo "screenshots in $shots"
checks_summary
