#!/usr/bin/env bash
# The real zumetra native on Wayland, as a layer-shell overlay, under headless compositors that
# offer layer shell, at output scales 1, 1.5 and 2. Driven by the compositor's own virtual
# pointer and keyboard (KWin's fake input), looked at in its screenshots, in device pixels: the
# ruler shows at its place above a fullscreen window; its ticks are bdSize device pixels wide
# and unblurred; every see-through pixel passes a click to the window below and the drawn ones
# take it; a drag is exact; the menu opens at the pointer and takes its keys; the arrow keys move
# the ruler and keep the keyboard; exit saves. It prints the dead zone as a figure: the clicks on
# see-through pixels that miss the window below. KWin's virtual output gives no screenshot: there
# the clicks alone are tested, on the pixels sway's run at the same scale shows drawn.
# Usage: tests/e2e/layershell_e2e.sh PATH/TO/zumetra [COMPOSITOR[-SCALE]...]
#   compositors: sway, labwc, kwin (kwin_wayland --virtual); scales 1 (the default), 1.5 and 2;
#   the default is sway and labwc at each scale and KWin at 1: KWin 6.3's virtual output takes
#   --scale for a larger mode whose logical size is the mode, so it has no other scale to test
#   (a KWin run at another scale fails at its start). The clicks of the dead zone lie on a grid
#   of 16 logical pixels (ZUMETRA_LAYERSHELL_GRID sets another step).
# Runs in the Debian 13 root, where LayerShellQt for Qt 6 is found. The input client and the
# window below are tests/wayland_input and tests/wayland_below beside the ruler's build
# (ZUMETRA_WAYLAND_TOOLS names another folder).
set -uo pipefail

[[ $# -ge 1 && -x $1 ]] || { echo "usage: $0 PATH/TO/zumetra [COMPOSITOR[-SCALE]...]" >&2; exit 2; }
binary=$(readlink -f "$1")
shift
runs=("$@")
((${#runs[@]})) || runs=(sway sway-1.5 sway-2 labwc labwc-1.5 labwc-2 kwin)
repo=$(cd "$(dirname "$0")/../.." && pwd)
tools=${ZUMETRA_WAYLAND_TOOLS:-$(dirname "$binary")/../tests}
for tool in wayland_input wayland_below; do
    [[ -x $tools/$tool ]] || { echo "$0: no $tools/$tool" >&2; exit 2; }
done
for program in sway labwc kwin_wayland grim wlr-randr convert; do
    command -v "$program" >/dev/null || { echo "$0: $program is not installed" >&2; exit 2; }
done
# shellcheck source=tests/e2e/checks.sh
source "$repo/tests/e2e/checks.sh"
# shellcheck source=tests/e2e/ruler_session.sh
source "$repo/tests/e2e/ruler_session.sh"
session_begin
as_user_dir "$work/home"
install -m 755 "$tools/wayland_input" "$tools/wayland_below" "$work/"

# The whole run has a time limit of its own: past it the run fails, naming what it waited for.
waiting_for="the start"
trap 'echo "FAIL timed out waiting for $waiting_for"; exit 1' USR1
(sleep "${ZUMETRA_LAYERSHELL_E2E_LIMIT:-900}" && kill -USR1 $$) 2>/dev/null &
watchdog=$!

# The layout in logical pixels, the same at every scale; the screenshots are in device pixels.
width=1024 height=768
# Geometry at 96 logical DPI: 15 twips a pixel; the origin 700 twips in from the right and bottom.
px() { echo $((($1 * 2 + 15) / 30)); }
origin_x=$(px $((width * 15 - 700)))
origin_y=$(px $((height * 15 - 700)))
below=200,0,200
orange=255,128,0

as_wayland() { timeout 20 "${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$@"; }
wait_socket() { wait_until 10 test -S "$work/runtime/$1"; }  # the compositor's socket appears

start_sway() {
    cat >"$work/sway.config" <<EOF
xwayland disable
output HEADLESS-1 resolution $(device "$width")x$(device "$height") position 0 0 scale $scale bg #008080 solid_color
default_border none
focus_follows_mouse no
EOF
    chmod 644 "$work/sway.config"
    "${as_user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
    pids+=($!)
    wayland="wayland-1"
    wait_socket "$wayland"
}

labwc_socket() {  # sets wayland to the socket labwc made, if any
    wayland=$(find "$work/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
    [[ -n $wayland ]]
}
start_labwc() {
    local config="$work/home/.config/labwc"
    mkdir -p "$config"
    printf '<?xml version="1.0"?>\n<labwc_config><core><xwaylandPersistence>no</xwaylandPersistence></core></labwc_config>\n' \
        >"$config/rc.xml"
    chown -R "${user:-root}" "$work/home" 2>/dev/null
    "${as_user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        labwc -C "$config" >"$work/labwc.log" 2>&1 &
    pids+=($!)
    wait_until 10 labwc_socket || return 1
    as_wayland wlr-randr --output HEADLESS-1 --custom-mode "$(device "$width")x$(device "$height")" \
        --scale "$scale"
}

start_kwin() {
    # KWin's program carries a file capability that a container's bounding set may not hold:
    # a copy carries none, and KWin needs none of it on a virtual output.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    local bus
    bus=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(sed -n 2p <<<"$bus")")
    wayland="wayland-kwin"
    # KWin lets a client use its fake input only where a desktop entry asks for it, and KWin 6
    # finds those only through a service cache the test session lacks: this KWin lets every
    # client in.
    "${as_user[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        "$work/kwin_wayland" --virtual --socket "$wayland" --width "$width" --height "$height" \
        >"$work/kwin.log" 2>&1 &
    pids+=($!)
    wait_socket "$wayland"
}

stop_compositor() {
    local i
    [[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && cp "$work"/*.log "$shots/" 2>/dev/null
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    pids=()
    rm -f "$work"/runtime/wayland-* "$work/runtime/presses.log"
}

device() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
# The device pixel whose centre lies inside logical pixel X's box: its first one.
dpx() { awk -v v="$1" -v s="$scale" 'BEGIN { d = v * s; printf "%d", (d == int(d)) ? d : int(d) + 1 }'; }

start_input() {
    waiting_for="the input client"
    input=()
    coproc input { "${as_user[@]}" WAYLAND_DISPLAY="$wayland" DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-}" \
        "$work/wayland_input" "$width" "$height" 2>&1; }
    pids+=("$input_PID")
}
send() {  # send COMMAND...: each a line to the input client, waited for
    local answer
    [[ ${#input[@]} -eq 2 ]] || { echo "the input client has ended"; return 1; }
    for command in "$@"; do
        echo "$command" >&"${input[1]}" || return 1
        read -r -t 5 answer <&"${input[0]}" || { echo "no answer from the input client to: $command"; return 1; }
        [[ $answer == ok ]] || { echo "input client: $answer"; return 1; }
    done
}
click_at() { send "move $1 $2" "click $3"; }
keys() { for key in "$@"; do send "key $key"; sleep 0.15; done; }
drag() {  # drag X Y DX DY: a left drag from there, in quick steps, in logical pixels
    send "move $1 $2"
    sleep 0.1
    send "down 1"
    sleep 0.1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        send "move $(($1 + step * $3 / 10)) $(($2 + step * $4 / 10))"
        sleep 0.02
    done
    sleep 0.3
    send "up 1"
    sleep 0.3
}

shot() {  # shot NAME: the compositor's screenshot in device pixels, also as raw RGB
    send "move 0 $((height / 2))"
    [[ $# -ge 2 ]] && send "move $2 $3"
    sleep 0.4
    last=$1
    as_wayland grim "$work/runtime/shot.png"
    cp "$work/runtime/shot.png" "$shots/$run_name-$1.png"
    shot_width=$(identify -format '%w' "$shots/$run_name-$1.png")
    convert "$shots/$run_name-$1.png" -depth 8 "rgb:$work/shot.rgb"
}
pixel() {  # pixel X Y -> "r,g,b" of the last shot, in device pixels
    od -An -tu1 -j $((($2 * shot_width + $1) * 3)) -N3 "$work/shot.rgb" | awk '{print $1 "," $2 "," $3}'
}
at() { pixel "$(dpx "$1")" "$(dpx "$2")"; }  # at X Y: the colour at that logical pixel
file_of() { echo "$shots/$run_name-$1.png"; }

ruler_at() {  # ruler_at X Y: the origin square's corner lies at that logical pixel
    [[ $(at $(($1 + 5)) $(($2 + 5))) == "$orange" && $(at $(($1 - 1)) $(($2 + 5))) != "$orange" &&
        $(at $(($1 + 5)) $(($2 - 1))) != "$orange" ]]
}
drawn_box() {  # "W H X Y" of all that differs from the window below around the ruler's place,
    # in device pixels (the terminal below draws its cursor in the screen's corner)
    local x y
    x=$(device $((origin_x - 450))) y=$(device $((origin_y - 450)))
    convert "$(file_of "$last")" -crop "+$x+$y" +repage -bordercolor "rgb($below)" -border 1 -format '%@' info: |
        sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/' |
        awk -v x="$x" -v y="$y" '{print $1, $2, $3 - 1 + x, $4 - 1 + y}'
}
moved_exactly() {  # moved_exactly EARLIER DX DY: the ruler of the last shot is the earlier one's, moved
    local w h x y dx dy
    read -r w h x y <<<"$ruler_box"
    dx=$(device "$2") dy=$(device "$3")
    [[ $(compare -metric AE "$(file_of "$1")[${w}x$h+$x+$y]" \
        "$(file_of "$last")[${w}x$h+$((x + dx))+$((y + dy))]" null: 2>&1) == 0 ]]
}
tick_row() {  # tick_row DY: the colours of a row DY pixels below the square's top across the
    # horizontal scale, run by run
    local y
    y=$(dpx $((origin_y + $1)))
    convert "$(file_of "$last")" -crop "$(device 300)x1+$(device $((origin_x - 310)))+$y" -depth 8 txt:- |
        awk 'NR > 1 {print $3}' | uniq -c
}
ticks_exact() {  # ticks_exact SIZE: every black run of a row across the ticks is SIZE device
    # pixels, and the row holds two colours alone
    local runs dy colours widths
    # The first row below the scale's base line that crosses ticks alone.
    for dy in 6 9 12 15 19; do
        runs=$(tick_row "$dy")
        [[ $(awk '$2 == "#000000"' <<<"$runs" | wc -l) -ge 5 ]] && break
    done
    colours=$(awk '{print $2}' <<<"$runs" | sort -u | wc -l)
    # The row's ends may cut a tick.
    widths=$(sed '1d;$d' <<<"$runs" | awk '$2 == "#000000" {print $1}' | sort -u | tr '\n' ' ')
    echo "$run_name: tick row $dy px below the square: $colours colours, black runs of ${widths}device pixels"
    [[ $colours -eq 2 && $widths == "$1 " ]]
}
# A terminal that reports every press it gets (foot, where wayland_below gets no size from the
# compositor to draw at), or on KWin, where foot fails on the virtual output, wayland_below.
cat >"$work/presses.sh" <<'EOF'
#!/bin/sh
stty -icanon -echo min 1
printf '\033[?1000h\033[?1006h\033[?1016h'
exec cat >"$1"
EOF
chmod 755 "$work/presses.sh"
start_below() {  # the fullscreen window below the ruler, logging every press it gets
    case $compositor in
        kwin)
            press_line='^press [0-9]* [0-9]*$'
            "${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$work/wayland_below" c800c8 \
                >"$work/runtime/presses.log" 2>"$work/below.log" &
            ;;
        *)
            press_line=$'\e\\[<0;[0-9]*;[0-9]*M'
            "${as_user[@]}" WAYLAND_DISPLAY="$wayland" foot --fullscreen -o colors.background=c800c8 \
                -o main.font=monospace:size=4 sh "$work/presses.sh" "$work/runtime/presses.log" >"$work/below.log" 2>&1 &
            ;;
    esac
    pids+=($!)
    wait_until 5 test -e "$work/runtime/presses.log"
    sleep 0.5
}
typed_below() {  # a key reaches the window below
    local before
    before=$(wc -c <"$work/runtime/presses.log")
    keys a
    wait_until 0.5 grown_past "$before"
}
grown_past() { (($(wc -c <"$work/runtime/presses.log") > $1)); }
presses() { grep -o "$press_line" "$work/runtime/presses.log" 2>/dev/null | wc -l; }
see_through_around() {  # see_through_around X Y: that logical pixel and the four beside it show the window below
    local dx dy
    for dx in -1 0 1; do
        for dy in -1 0 1; do
            ((dx * dy == 0)) || continue
            [[ $(at $(($1 + dx)) $(($2 + dy))) == "$below" ]] || return 1
        done
    done
}
pressed_below() {  # pressed_below X Y: a click there reaches the window below
    local before i
    before=$(presses)
    click_at "$1" "$2" 1
    for ((i = 0; i < 25; i++)); do [[ $(presses) -gt $before ]] && return 0; sleep 0.02; done
    return 1
}
dead_zone() {  # clicks on a grid of see-through pixels around the ruler: the share the window below misses
    local step=${ZUMETRA_LAYERSHELL_GRID:-16} tried=0 missed=0 x y
    for ((y = origin_y - 420; y < height; y += step)); do
        for ((x = origin_x - 420; x < width; x += step)); do
            ((x > 0 && y > 0)) || continue
            see_through_around "$x" "$y" || continue
            tried=$((tried + 1))
            pressed_below "$x" "$y" || missed=$((missed + 1))
        done
    done
    echo "$run_name: dead zone: a click on a see-through pixel misses the window below at $missed of $tried points"
    ((tried > 0 && missed == 0))
}
bars_take_presses() {  # presses on drawn pixels (the square, a long tick, the scales' ends) stay with the ruler
    local point taken=0 tried=0
    for point in "$((origin_x + 2)) $((origin_y + 2))" "$((origin_x - 50)) $((origin_y + 4))" \
        "$((origin_x + 4)) $((origin_y - 50))"; do
        read -r x y <<<"$point"
        [[ $(at "$x" "$y") != "$below" ]] || continue
        tried=$((tried + 1))
        pressed_below "$x" "$y" || taken=$((taken + 1))
    done
    echo "$run_name: presses on drawn pixels taken by the ruler: $taken of $tried"
    ((tried > 0 && taken == tried))
}

menu_box=
menu_at_pointer() {  # menu_at_pointer X Y: a right press there opens the menu with a corner there
    click_at "$1" "$2" 3
    sleep 0.6
    shot menu "$1" "$2"
    local w h x y px py left top
    # Around the ruler: the window below draws itself anew when it loses the keyboard.
    left=$(device $((origin_x - 450))) top=$(device $((origin_y - 450)))
    read -r w h x y <<<"$(convert "$(file_of before-menu)" "$(file_of menu)" -compose difference -composite \
        -crop "+$left+$top" +repage -threshold 0 -format '%@' info: |
        sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/' |
        awk -v x="$left" -v y="$top" '{print $1, $2, $3 + x, $4 + y}')"
    menu_box="$w $h $x $y"
    px=$(device "$1") py=$(device "$2")
    echo "$run_name: menu at $x,$y ${w}x$h device pixels, pressed at $px,$py"
    ((w > 50 && h > 50)) || return 1
    # A corner of the menu within two logical pixels of the press.
    local cx cy near=$(($(device 2) + 1))
    for cx in "$x" $((x + w)); do
        for cy in "$y" $((y + h)); do
            ((cx - px <= near && px - cx <= near && cy - py <= near && py - cy <= near)) && return 0
        done
    done
    return 1
}
menu_closed() {  # menu_closed X Y: around the ruler the screen is as before the menu, the pointer there
    shot closed "$1" "$2"
    local left top
    left=$(device $((origin_x - 450))) top=$(device $((origin_y - 450)))
    local box="$(($(device "$width") - left))x$(($(device "$height") - top))+$left+$top"
    [[ $(compare -metric AE "$(file_of before-menu)[$box]" "$(file_of closed)[$box]" null: 2>&1) == 0 ]]
}
saved_all() {  # the place of the grab point, moved from the start, and thickness 3
    saved WindowX $(((grab_x - 8 - origin_x) * 15)) && saved WindowY $(((grab_y - 5 - origin_y) * 15)) &&
        saved bdSize 3 && return
    echo "saved: $(tr '\r\n' '  ' <"$run/Zumetra.ini" 2>/dev/null), wanted the place $((grab_x - 8 - origin_x)),$((grab_y - 5 - origin_y))"
    return 1
}
saved() { grep -q $'^'"$1"'='"$2"$'\r$' "$run/Zumetra.ini"; }

use_map() {  # use_map RUN: that run's first shot stands for the screen, as the ruler draws the same
    last=start
    local map="$shots/$1-start.png"
    [[ -e $map ]] || return 1
    cp "$map" "$(file_of start)"
    shot_width=$(identify -format '%w' "$map")
    convert "$map" -depth 8 "rgb:$work/shot.rgb"
}
ruler_runs() {  # the ruler has not ended
    sleep 1
    kill -0 "$ruler_pid" 2>/dev/null
}
start_ruler_here() {
    (cd "$run" && exec "${runner[@]}" env HOME="$run" XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$wayland" \
        "$work/zumetra") >>"$work/zumetra-$run_name.log" 2>&1 &
    ruler_pid=$!
    pids+=("$ruler_pid")
    [[ $compositor == kwin ]] && return
    wait_until 9 shows_ruler
}
shows_ruler() { shot start && ruler_at "$origin_x" "$origin_y"; }

# KWin's screenshots need its OpenGL compositing, which its virtual output has not: the pixels the
# ruler draws are taken from sway's run at the same scale, and what is seen is tested by clicks.
kwin_checks() {
    local map=sway
    [[ $scale != 1 ]] && map=sway-$scale
    use_map "$map" || {
        echo "$run_name: no run of $map before, whose screenshot shows where the ruler draws"
        check "$run_name: a run of $map comes first" false
        return
    }
    check "$run_name: the ruler starts" ruler_runs
    waiting_for="the dead zone's clicks"
    check "$run_name: every see-through pixel passes a click to the window below" dead_zone
    check "$run_name: ...and the drawn pixels take them" bars_take_presses
    waiting_for="the drag"
    local grab_x=$((origin_x + 8)) grab_y=$((origin_y + 5))
    drag "$grab_x" "$grab_y" -300 -200
    drag $((grab_x - 300)) $((grab_y - 200)) 200 150
    check "$run_name: after a drag the old place passes clicks" pressed_below "$grab_x" "$grab_y"
    grab_x=$((grab_x - 100)) grab_y=$((grab_y - 50))
    check "$run_name: ...and the new one takes them" not pressed_below "$grab_x" "$grab_y"
    waiting_for="the keys"
    click_at "$grab_x" "$grab_y" 1
    sleep 0.3
    keys shift+Left Left Left
    grab_x=$((grab_x - 12))
    waiting_for="the exit"
    # Shift+F10 opens the menu at the square; Up from none picks its last item, 終了.
    keys shift+F10
    sleep 0.5
    keys Up Return
    check "$run_name: 終了 by keys ends the program with status 0" ruler_ended_with 0
    check "$run_name: exit saves the place the drag and the keys gave" saved_place
}
saved_place() {
    saved WindowX $(((grab_x - 8 - origin_x) * 15)) && saved WindowY $(((grab_y - 5 - origin_y) * 15)) && return
    echo "saved: $(tr '\r\n' '  ' <"$run/Zumetra.ini" 2>/dev/null), wanted the place $((grab_x - 8 - origin_x)),$((grab_y - 5 - origin_y))"
    return 1
}
ruler_ended_with() {  # ruler_ended_with STATUS
    local status=0
    wait_until 3 not kill -0 "$ruler_pid" 2>/dev/null || return 1
    wait "$ruler_pid" || status=$?
    [[ $status -eq $1 ]]
}

run_checks() {  # run_checks COMPOSITOR[-SCALE]
    run_name=$1
    compositor=${1%%-*}
    scale=1
    [[ $1 == *-* ]] && scale=${1#*-}
    run="$work/run-$run_name"
    as_user_dir "$run"
    waiting_for="$compositor"
    case $compositor in
        sway) start_sway ;;
        labwc) start_labwc ;;
        kwin) [[ $scale == 1 ]] && start_kwin ;;
        *) echo "unknown compositor $compositor"; return 1 ;;
    esac || { check "$run_name: the compositor starts" false; stop_compositor; return; }
    start_input
    waiting_for="the window below"
    start_below
    waiting_for="the ruler"
    start_ruler_here
    if [[ $compositor == kwin ]]; then
        kwin_checks
        stop_compositor
        return
    fi
    check "$run_name: the ruler shows at its place above a fullscreen window" ruler_at "$origin_x" "$origin_y"
    if ! ruler_at "$origin_x" "$origin_y"; then
        tail -n 5 "$work/zumetra-$run_name.log"
        stop_compositor
        return
    fi
    check "$run_name: the window focused as the ruler starts keeps the keyboard" typed_below
    ruler_box=$(drawn_box)
    local start_x start_y
    read -r start_x start_y <<<"$(square_corner)"
    check "$run_name: no pixel of the key colour reaches the screen" \
        test "$(convert "$(file_of start)" -fill black +opaque 'rgb(125,125,125)' -format '%[fx:int(maxima.r*255)]' info:)" == 0
    check "$run_name: ticks 1 device pixel wide, not blurred" ticks_exact 1
    waiting_for="the dead zone's clicks"
    check "$run_name: every see-through pixel passes a click to the window below" dead_zone
    check "$run_name: ...and the drawn pixels take them" bars_take_presses

    waiting_for="the drag"
    local grab_x=$((origin_x + 8)) grab_y=$((origin_y + 5))
    drag "$grab_x" "$grab_y" -100 -50
    shot dragged
    check "$run_name: a drag moves the ruler exactly with the pointer" moved_exactly start -100 -50
    drag $((grab_x - 100)) $((grab_y - 50)) -300 -200
    shot dragged-far
    check "$run_name: ...also a long, quick one" moved_exactly start -400 -250
    drag $((grab_x - 400)) $((grab_y - 250)) 300 200
    shot dragged-back
    check "$run_name: ...and back" moved_exactly start -100 -50
    grab_x=$((grab_x - 100)) grab_y=$((grab_y - 50))

    waiting_for="the keys"
    click_at "$grab_x" "$grab_y" 1
    sleep 0.3
    keys shift+Left
    shot nudged
    check "$run_name: after a press on the ruler Shift+Left moves it 10 pixels" moved_exactly start -110 -50
    keys Left Left
    shot nudged-more
    check "$run_name: ...and it keeps the keyboard: Left twice moves it 2 more" moved_exactly start -112 -50
    # Where the square is now, whatever the keys did.
    local now_x now_y
    read -r now_x now_y <<<"$(square_corner)"
    grab_x=$((origin_x + 8 + now_x - start_x)) grab_y=$((origin_y + 5 + now_y - start_y))

    waiting_for="the menu"
    shot before-menu "$grab_x" "$grab_y"
    check "$run_name: a right press opens the menu at the pointer" menu_at_pointer "$grab_x" "$grab_y"
    keys Escape
    sleep 0.3
    check "$run_name: Escape closes it" menu_closed "$grab_x" "$grab_y"
    click_at "$grab_x" "$grab_y" 3
    sleep 0.6
    keys s Down Down Return
    sleep 0.5
    shot thick
    check "$run_name: thickness 3 picked by keys: ticks 3 device pixels wide" ticks_exact_moved 3

    waiting_for="the exit"
    click_at "$grab_x" "$grab_y" 3
    sleep 0.6
    local w h x y
    read -r w h x y <<<"$menu_box"
    # 終了 is the menu's last item.
    [[ -n ${h:-} ]] && click_at "$(awk -v v=$((x + w / 2)) -v s="$scale" 'BEGIN {printf "%d", v / s}')" \
        "$(awk -v v=$((y + h)) -v s="$scale" 'BEGIN {printf "%d", v / s - 8}')" 1
    check "$run_name: 終了 ends the program with status 0" ruler_ended_with 0
    check "$run_name: exit saves the place it was moved to and the thickness" saved_all
    stop_compositor
}
ticks_exact_moved() {  # ticks_exact SIZE of the ruler where the grab point now is
    local origin_x=$((grab_x - 8)) origin_y=$((grab_y - 5))
    ticks_exact "$1"
}
square_corner() {  # "X Y": the origin square's corner in the last shot, in logical pixels
    convert "$(file_of "$last")" -fill black +opaque "rgb($orange)" -format '%@' info: |
        sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\1 \2/' |
        awk -v s="$scale" '{printf "%d %d\n", int($1 / s + 0.5), int($2 / s + 0.5)}'
}

for name in "${runs[@]}"; do
    run_checks "$name"
done
pkill -P "$watchdog" sleep
kill "$watchdog" 2>/dev/null
[[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && echo "screenshots in $shots"
checks_summary
