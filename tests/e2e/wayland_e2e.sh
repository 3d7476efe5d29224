#!/usr/bin/env bash
# The real zumetra through XWayland under a headless Wayland compositor, driven by the
# compositor's own virtual pointer and keyboard (so its routing and focus decide, as with a
# real mouse) and looked at in the compositor's screenshots: the ruler maps at its place and
# size, unmanaged, above a new and a fullscreen Wayland window; it is see-through; a drag is
# exact; the menu opens at the press, stays open and takes its items by key and by pointer;
# exit saves. It prints the dead zone: the share of the screen where a click on a see-through
# pixel does not reach the Wayland window below.
# Usage: tests/e2e/wayland_e2e.sh PATH/TO/zumetra [COMPOSITOR...]
#   compositors: sway, sway-1.5 (at output scale 1.5, after sway, whose window it compares
#   with), kwin (kwin_wayland --virtual) and gnome (gnome-shell --headless); the default is all four
# The input client, the window below for KWin and the screenshot tools of KWin and GNOME Shell
# are tests/wayland_input, tests/wayland_below, tests/kwin_screenshot and tests/gnome_screenshot
# beside the ruler's build (ZUMETRA_WAYLAND_TOOLS names another folder).
set -uo pipefail

[[ $# -ge 1 && -x $1 ]] || { echo "usage: $0 PATH/TO/zumetra [COMPOSITOR...]" >&2; exit 2; }
binary=$(readlink -f "$1")
shift
compositors=("$@")
((${#compositors[@]})) || compositors=(sway sway-1.5 kwin gnome)
repo=$(cd "$(dirname "$0")/../.." && pwd)
tools=${ZUMETRA_WAYLAND_TOOLS:-$(dirname "$binary")/../tests}
for tool in wayland_input wayland_below kwin_screenshot gnome_screenshot; do
    [[ -x $tools/$tool ]] || {
        echo "$0: no $tools/$tool (configure the build after scripts/deps.sh wayland)" >&2
        exit 2
    }
done
# shellcheck source=tests/e2e/checks.sh
source "$repo/tests/e2e/checks.sh"
# shellcheck source=tests/e2e/ruler_session.sh
source "$repo/tests/e2e/ruler_session.sh"
"$repo/scripts/deps.sh" qt e2e wayland
session_begin
as_user_dir "$work/home"
install -m 755 "$tools/wayland_input" "$tools/wayland_below" "$tools/kwin_screenshot" "$tools/gnome_screenshot" "$work/"

# These are the XWayland checks, also where the program is built to run natively on a compositor
# with layer shell (sway, KWin): tests/e2e/layershell_e2e.sh tries that.
export ZUMETRA_LAYER_SHELL=off
# The whole run has a time limit of its own: past it the run fails, naming what it waited for.
waiting_for="the start"
trap 'echo "FAIL timed out waiting for $waiting_for"; exit 1' USR1
(sleep "${ZUMETRA_WAYLAND_E2E_LIMIT:-300}" && kill -USR1 $$) 2>/dev/null &
watchdog=$!

width=1024 height=768
# Geometry at 96 DPI: 15 twips a pixel; the origin 700 twips in from the right and bottom.
px() { echo $((($1 * 2 + 15) / 30)); }
origin_x=$(px $((width * 15 - 700)))
origin_y=$(px $((height * 15 - 700)))
tick_x=$(px $((width * 15 - 700 - 750)))     # Line1(10), a long tick
far_y=$(px $((height * 15 - 700 - 6000)))    # Line1(101), the vertical scale's far end
orange=255,128,0
other_colour=200,0,200

# Under sway a Wayland terminal is the window below, reporting every press it gets in pixels.
cat >"$work/presses.sh" <<'EOF'
#!/bin/sh
stty -icanon -echo min 1
printf '\033[?1000h\033[?1006h\033[?1016h'
exec cat >"$1"
EOF
chmod 755 "$work/presses.sh"

as_wayland() {  # as_wayland COMMAND...: as the ruler's user, a client of the compositor
    timeout 20 "${as_user[@]}" WAYLAND_DISPLAY="$wayland" DISPLAY="$DISPLAY" "$@"
}
# The X tools run as root, whom XWayland lets in only when its user says so.
root_let_in() { as_wayland xhost +si:localuser:root >/dev/null 2>&1; }
# The X tools only look: every input comes from the compositor's virtual devices.
x_tool() { timeout 10 "$@"; }

start_sway() {  # start_sway SCALE
    cat >"$work/sway.config" <<EOF
xwayland force
output HEADLESS-1 resolution ${width}x${height} position 0 0 scale $1 bg #008080 solid_color
default_border none
focus_follows_mouse no
EOF
    chmod 644 "$work/sway.config"
    "${as_user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
    pids+=($!)
    waiting_for="sway's socket"
    wayland="wayland-1"
    wait_until 10 test -S "$work/runtime/$wayland"
    [[ -S $work/runtime/$wayland ]] || { echo "FAIL sway did not start"; cat "$work/sway.log"; return 1; }
    sway_ipc=$(ls "$work/runtime"/sway-ipc.*.sock)
    # XWayland's display is the one sway gives its children.
    waiting_for="XWayland's display"
    sway_msg exec "echo \$DISPLAY >$work/runtime/display" >/dev/null
    wait_until 5 test -s "$work/runtime/display"
    DISPLAY=$(cat "$work/runtime/display" 2>/dev/null)
    export DISPLAY
    wait_until 5 root_let_in
    x_tool xdpyinfo >/dev/null 2>&1 || { echo "FAIL XWayland did not answer on $DISPLAY"; return 1; }
}

start_kwin() {
    # KWin's program carries a file capability (cap_sys_resource), which a container's bounding
    # set may not hold, so that the kernel refuses to run it: a copy carries none, and KWin
    # needs none of it on a virtual output.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    # KWin lets only the programs whose desktop entries ask for them use its fake input and
    # its screenshots.
    local apps="$work/home/.local/share/applications"
    mkdir -p "$apps"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nNoDisplay=true\n%s\n' \
        input "$work/wayland_input" X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input >"$apps/input.desktop"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nNoDisplay=true\n%s\n' \
        screenshot "$work/kwin_screenshot" X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2 \
        >"$apps/screenshot.desktop"
    # KWin finds them through the menu of applications, which KDE Frameworks 6 no longer
    # brings a fallback for: a menu of every entry.
    mkdir -p "$work/home/.config/menus"
    printf '%s\n' '<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN"' \
        '"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd">' \
        '<Menu><Name>Applications</Name><DefaultAppDirs/><Include><All/></Include></Menu>' \
        >"$work/home/.config/menus/applications.menu"
    chown -R "${user:-root}" "$work/home" 2>/dev/null
    local bus
    bus=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(sed -n 2p <<<"$bus")")
    wayland="wayland-kwin"
    # shellcheck disable=SC2016  # expanded by KWin's child
    printf '#!/bin/sh\necho "${DISPLAY}" >%s\n' "$work/runtime/display" >"$work/tell_display.sh"
    chmod 755 "$work/tell_display.sh"
    "${as_user[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" "$work/kwin_wayland" \
        --virtual --xwayland --socket "$wayland" --width "$width" --height "$height" \
        "$work/tell_display.sh" >"$work/kwin.log" 2>&1 &
    pids+=($!)
    waiting_for="KWin's socket"
    wait_until 10 test -S "$work/runtime/$wayland"
    [[ -S $work/runtime/$wayland ]] || { echo "FAIL KWin did not start"; cat "$work/kwin.log"; return 1; }
    # XWayland's display is the one KWin gives the program it starts; KWin 6 starts XWayland
    # itself only once the first X client connects.
    waiting_for="KWin's XWayland"
    wait_until 10 test -s "$work/runtime/display" ||
        { echo "FAIL KWin gave no X display"; cat "$work/kwin.log"; return 1; }
    local server
    server=$(cat "$work/runtime/display")
    export DISPLAY=$server
    wait_until 5 root_let_in
    x_tool xdpyinfo >/dev/null 2>&1 || { echo "FAIL XWayland did not answer on $DISPLAY"; return 1; }
}
start_gnome() {
    # Its own settings: a plain desktop of the colour sway paints, and no banners over it.
    local settings="$work/home/.config/glib-2.0/settings"
    mkdir -p "$settings"
    printf '%s\n' '[org/gnome/desktop/background]' "picture-uri=''" "picture-uri-dark=''" \
        "primary-color='#008080'" "color-shading-type='solid'" \
        '[org/gnome/desktop/notifications]' 'show-banners=false' >"$settings/keyfile"
    chown -R "${user:-root}" "$work/home" 2>/dev/null
    # A session bus of its own, and a stand-in for the system bus, where the shell's calls to
    # logind and the like fail at once instead of stopping it.
    local bus system
    bus=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
    system=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(sed -n 2p <<<"$bus")" "$(sed -n 2p <<<"$system")")
    wayland="wayland-gnome"
    "${as_user[@]}" DBUS_SYSTEM_BUS_ADDRESS="$(sed -n 1p <<<"$system")" GSETTINGS_BACKEND=keyfile \
        gnome-shell --headless --wayland --virtual-monitor "${width}x$height" \
        --wayland-display "$wayland" >"$work/gnome-shell.log" 2>&1 &
    pids+=($!)
    waiting_for="GNOME Shell's XWayland"
    local server=
    for _ in $(seq 150); do
        server=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/gnome-shell.log" 2>/dev/null)
        [[ -n $server && -S $work/runtime/$wayland ]] && break
        sleep 0.1
    done
    [[ -n $server ]] || { echo "FAIL GNOME Shell did not start"; cat "$work/gnome-shell.log"; return 1; }
    export DISPLAY=$server
    XAUTHORITY=$(ls "$work"/runtime/.mutter-Xwaylandauth.*)
    export XAUTHORITY
    # It starts in the overview, which it leaves once it is up.
    waiting_for="GNOME Shell's overview"
    for _ in $(seq 100); do
        gnome_shell_property OverviewActive 2>/dev/null | grep -q true && break
        sleep 0.1
    done
    gnome_shell_property OverviewActive '<false>' >/dev/null
    wait_until 5 root_let_in
    x_tool xdpyinfo >/dev/null 2>&1 || { echo "FAIL XWayland did not answer on $DISPLAY"; return 1; }
}
gnome_shell_property() {  # gnome_shell_property NAME [VALUE]: reads it, or sets it to VALUE
    local call=(Get org.gnome.Shell "$1")
    [[ $# -eq 2 ]] && call=(Set org.gnome.Shell "$1" "$2")
    as_wayland gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
        -m "org.freedesktop.DBus.Properties.${call[0]}" "${call[@]:1}"
}

sway_msg() { timeout 10 "${as_user[@]}" SWAYSOCK="$sway_ipc" swaymsg "$@"; }
sway_tree_has() { sway_msg -t get_tree | grep -qF -- "$1"; }

stop_compositor() {
    local i
    # The logs go with the screenshots, where they are kept.
    [[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && cp "$work"/*.log "$shots/" 2>/dev/null
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    pids=()
    rm -f "$work/runtime/display" "$work/runtime/presses.log"
    unset XAUTHORITY
}

start_input() {  # the virtual devices, kept for the whole session
    waiting_for="the input client"
    coproc input { "${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$work/wayland_input" "$width" "$height" 2>&1; }
    pids+=("$input_PID")
}
send() {  # send COMMAND...: each a line to the input client, waited for
    local answer
    for command in "$@"; do
        echo "$command" >&"${input[1]}" || return 1
        read -r -t 5 answer <&"${input[0]}" || { echo "no answer from the input client to: $command"; return 1; }
        [[ $answer == ok ]] || { echo "input client: $answer"; return 1; }
    done
}
# A pointer that jumps off XWayland's windows onto a Wayland one leaves XWayland the relative
# motion of that jump, which it applies at the next pointer frame on its windows: a press right
# after a jump back would land that far away. A hand's last step onto the spot is small, and
# the motion of it takes the old jump up.
point_at() { send "move $(($1 - 1)) $2" "move $1 $2"; }
click_at() { point_at "$1" "$2" && send "click $3"; }
keys() { for key in "$@"; do send "key $key"; sleep 0.15; done; }
drag() {  # drag DX DY: a left drag from the grab point, in quick steps
    point_at "$grab_x" "$grab_y"
    sleep 0.1
    send "down 1"
    sleep 0.1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        send "move $((grab_x + step * $1 / 10)) $((grab_y + step * $2 / 10))"
        sleep 0.02
    done
    sleep 0.2
    send "up 1"
    grab_x=$((grab_x + $1)) grab_y=$((grab_y + $2))
}
menu() {  # menu X Y KEYS...: right press on the ruler, then keys in the context menu
    click_at "$1" "$2" 3
    sleep 0.4
    shift 2
    keys "$@"
    sleep 0.3
}

# A compositor may take no screenshot on this machine (KWin without a GPU): the checks that
# look at the screen then say so and are skipped by name, never judged on an older picture.
no_picture=
skipped=0
shot() {  # shot NAME: the compositor's screenshot, also as raw RGB for pixel look-ups
    # The compositor draws the pointer into the picture: it waits on the left edge.
    [[ ${1: -5} == -menu ]] || send "move 0 300"
    sleep 0.3
    last=$1
    rm -f "$work/runtime/shot.png" "$work/shot.rgb" "$shots/$1.png"
    local said
    case $compositor in
        sway) said=$(as_wayland grim "$work/runtime/shot.png" 2>&1) ;;
        kwin) said=$(as_wayland env QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
            "$work/kwin_screenshot" "$work/runtime/shot.png" 2>&1) ;;
        gnome) said=$(as_wayland "$work/gnome_screenshot" "$work/runtime/shot.png" 2>&1) ;;
    esac
    if [[ ! -s $work/runtime/shot.png ]]; then
        [[ -n $no_picture ]] || echo "NOTE $compositor takes no screenshot here (${said:-no picture}): the checks that look at the screen are skipped"
        no_picture="$compositor takes no screenshot here"
        return 1
    fi
    cp "$work/runtime/shot.png" "$shots/$1.png"
    convert "$shots/$1.png" -depth 8 "rgb:$work/shot.rgb"
}
# A look at the last shot, where there is none, marks the check under way as not measured.
has_picture() { [[ -s $work/shot.rgb ]] || { : >"$work/unseen"; return 1; }; }
eval "shown_$(declare -f pixel)"
pixel() { has_picture && shown_pixel "$@"; }
eval "shown_$(declare -f no_key_colour)"
no_key_colour() { has_picture && shown_no_key_colour; }
eval "counted_$(declare -f check)"
check() {  # check NAME COMMAND...: counted, or skipped by name when it found no picture to look at
    local name=$1 status=0
    shift
    rm -f "$work/unseen"
    "$@" || status=$?
    if [[ -e $work/unseen ]]; then
        echo "SKIP $name: $no_picture"
        skipped=$((skipped + 1))
        return
    fi
    counted_check "$name" test "$status" -eq 0
}

ruler_shows_at() {  # ruler_shows_at X Y: the square's corner there, both scales' ends
    local x=$1 y=$2
    pixels_are $((x + 10)) $((y + 5)) $orange $((x - 1)) $((y + 5)) "$3" $((x + 10)) $((y - 1)) "$3" \
        $((tick_x + x - origin_x)) $((y + 19)) 0,0,0 $((x + 5)) $((far_y + y - origin_y)) 0,0,0
}
menu_open() {  # a window of the ruler's besides its own is mapped
    x_tool xdotool search --onlyvisible --class zumetra 2>/dev/null | grep -vqxF "$ruler"
}
popups() {  # "X Y W H" of each open menu window of the ruler's
    local popup
    for popup in $(x_tool xdotool search --onlyvisible --class zumetra 2>/dev/null | grep -vxF "$ruler"); do
        x_tool xwininfo -id "$popup" | awk '/Absolute upper-left X/ {x = $4}
            /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
    done
}
menu_geometry() { popups | head -1; }
not_a_view() {  # the compositor manages no window of the ruler's
    case $compositor in
        sway) ! sway_msg -t get_tree | grep -q '"class": "zumetra"' ;;
        kwin | gnome) unmanaged ;;
    esac
}
saved_place() {  # saved_place X Y: Zumetra.ini holds that place, in pixels
    grep -q $'^WindowX='$(($1 * 15))$'\r$' "$run/Zumetra.ini" &&
        grep -q $'^WindowY='$(($2 * 15))$'\r$' "$run/Zumetra.ini"
}
saved_thickness() { grep -q $'^bdSize='"$1"$'\r$' "$run/Zumetra.ini"; }

start_below() {  # the Wayland window below the ruler, logging every press it gets
    case $compositor in
        sway | gnome)
            local fullscreen=()
            # GNOME Shell gives a new window a place and size of its own, sway the whole output.
            [[ $compositor == gnome ]] && fullscreen=(--fullscreen)
            press_line=$'\e\\[<0;[0-9]*;[0-9]*M'
            "${as_user[@]}" WAYLAND_DISPLAY="$wayland" foot "${fullscreen[@]}" -o colors.background=c800c8 -o main.font=monospace:size=4 \
                sh "$work/presses.sh" "$work/runtime/presses.log" >"$work/foot.log" 2>&1 &
            ;;
        kwin)
            # foot dies of a division by zero on KWin's virtual output: a plain window of our own.
            press_line='^press [0-9]* [0-9]*$'
            "${as_user[@]}" WAYLAND_DISPLAY="$wayland" "$work/wayland_below" c800c8 \
                >"$work/runtime/presses.log" 2>"$work/below.log" &
            ;;
    esac
    below_pid=$!
    pids+=("$below_pid")
}
presses() { grep -o "$press_line" "$work/runtime/presses.log" 2>/dev/null | wc -l; }
see_through_around() {  # see_through_around X Y: that pixel and the four beside it show the window below
    local dx dy
    for dx in -1 0 1; do
        for dy in -1 0 1; do
            ((dx * dy == 0)) || continue
            [[ $(pixel $(($1 + dx)) $(($2 + dy))) == "$other_colour" ]] || return 1
        done
    done
}
dead_zone() {  # dead_zone [WAITS]: clicks on a grid of see-through pixels: the share that the
    # window below misses, each press waited for WAITS times 20 ms (5 unless told)
    local step=64 tried=0 missed=0 x y before waits=${1:-5} i
    for ((y = step / 2; y < height; y += step)); do
        for ((x = step / 2; x < width; x += step)); do
            # A point beside a drawn pixel is left out: the pointer may land a pixel off.
            see_through_around "$x" "$y" || continue
            before=$(presses)
            click_at "$x" "$y" 1
            tried=$((tried + 1))
            for ((i = 0; i < waits; i++)); do [[ $(presses) -gt $before ]] && break; sleep 0.02; done
            [[ $(presses) -gt $before ]] || missed=$((missed + 1))
        done
    done
    ((tried)) || { echo "dead zone: no see-through point over the window below"; return 1; }
    dead_zone_missed=$missed dead_zone_percent=$((missed * 100 / tried))
    echo "$compositor: dead zone: a click on a see-through pixel misses the window below at $missed of $tried points ($dead_zone_percent% of the screen)"
}

# Where a miss is a fault, a press is waited for longer, so that a busy machine does not count.
no_dead_zone() { dead_zone 25 && ((dead_zone_missed == 0)); }
escapes() {  # the Escape keys the window below got, apart from its mouse reports
    sed 's/\x1b\[<[0-9;]*[Mm]//g' "$work/runtime/presses.log" | tr -cd '\033' | wc -c
}
keys_with_a_wayland_focus() {  # where the keys go from the menu opened over a focused Wayland window
    local before
    before=$(escapes)
    click_at "$grab_x" "$grab_y" 3
    sleep 0.5
    keys Escape
    sleep 0.3
    if ! menu_open; then
        echo "$compositor: keys in the menu while a Wayland window has the focus: they reach the menu"
    elif [[ $(escapes) -gt $before ]]; then
        echo "$compositor: keys in the menu while a Wayland window has the focus: none, they go to that window"
    else
        echo "$compositor: keys in the menu while a Wayland window has the focus: none, and not to that window"
    fi
    # A press on the ruler outside the menu closes it.
    menu_open && click_at "$grab_x" "$grab_y" 1
    sleep 0.3
}

# The ruler's window is the box of what it draws: where it lies from the origin square, and its
# size, as the scale 1 run measured them.
from_origin=
measure_from_origin() {
    local corner size
    read -r corner size <<<"$(ruler_geometry)"
    from_origin="$((origin_x - ${corner%,*})) $((origin_y - ${corner#*,})) $size"
}
at_screen_corner() {  # the origin square 700 twips in from the X screen's right and bottom edges
    [[ -n $from_origin ]] || { echo "no scale 1 run measured the window around the ruler" >&2; return 1; }
    local screen dx dy size wanted
    screen=$(x_tool xdpyinfo | awk '/dimensions:/ {print $2}')
    read -r dx dy size <<<"$from_origin"
    wanted="$(($(px $((${screen%x*} * 15 - 700))) - dx)),$(($(px $((${screen#*x} * 15 - 700))) - dy)) $size"
    [[ $(ruler_geometry) == "$wanted" ]] || {
        echo "window at $(ruler_geometry), wanted $wanted on the $screen screen" >&2
        return 1
    }
}

# The keyboard after a press on the ruler, and back to a window clicked after it.
nudged() {  # nudged NAME BACKGROUND: Left moves the ruler a pixel, seen in the shot NAME
    keys Left
    sleep 0.2
    shot "$1"
    # Unseen, it is taken to have moved: the place saved at exit tells.
    ruler_shows_at $((grab_x - 9)) $((grab_y - 5)) "$2" || [[ -e $work/unseen ]] || return 1
    grab_x=$((grab_x - 1))
    has_picture
}
stays() {  # stays NAME BACKGROUND: Left leaves the ruler where it is
    keys Left
    sleep 0.2
    shot "$1"
    ruler_shows_at $((grab_x - 8)) $((grab_y - 5)) "$2"
}
typed() {  # typed FILE KEY TEXT: KEY reaches the window that logs into FILE what it gets
    local before
    before=$(grep -o -- "$3" "$1" | wc -l)
    keys "$2"
    wait_until 0.5 more_than "$before" "$3" "$1"
}
more_than() { (($(grep -o -- "$2" "$3" | wc -l) > $1)); }  # more_than N TEXT FILE
menu_by_key() {  # menu_by_key KEY: opens the menu, which Escape closes again
    keys "$1"
    wait_until 2 menu_open || return 1
    keys Escape
    wait_until 2 not menu_open
}
wayland_window() {  # wayland_window LOG: a Wayland terminal that logs into LOG what it gets
    "${as_user[@]}" WAYLAND_DISPLAY="$wayland" foot -o colors.background=c800c8 -o main.font=monospace:size=4 \
        sh "$work/presses.sh" "$1" >>"$work/foot.log" 2>&1 &
    pids+=($!)
    wait_until 5 test -e "$1"
    sleep 0.5
}
# A left click, and the time the program takes to grab the keys or let them go.
press_ruler() { click_at "$grab_x" "$grab_y" 1 && sleep 0.3; }
press_other() { click_at "$1" "$2" 1 && sleep 0.3; }
keyboard_checks() {  # keyboard_checks NAME BACKGROUND
    local name=$1
    if [[ $name == kwin ]]; then
        check "$name: after a press Left moves the ruler a pixel" nudged "$name-nudged" "$2"
        check "$name: ...Shift+F10 opens the menu" menu_by_key shift+F10
        check "$name: ...and so does the menu key" menu_by_key Menu
        check "$name: ...and the keys stay with it once the menu is closed" nudged "$name-after-menu" "$2"
        press_other 32 32
        check "$name: a click on the Wayland window below gives it the keyboard" \
            typed "$work/runtime/presses.log" a '^key 30$'
        check "$name: ...and the ruler no longer takes the keys" stays "$name-below-keys" "$2"
        return
    fi
    if [[ $name == gnome ]]; then
        check "$name: after a press Left moves the ruler a pixel" nudged "$name-nudged" "$2"
        return
    fi
    local foot_keys="$work/runtime/presses.log" other_keys="$work/runtime/other.log" xev_keys="$work/xev.log"
    # The press that ended the drag gives the ruler the keyboard, taken from a Wayland window.
    check "$name: after a press Left moves the ruler a pixel" nudged "$name-nudged" $other_colour
    check "$name: ...Shift+F10 opens the menu" menu_by_key shift+F10
    check "$name: ...and so does the menu key" menu_by_key Menu
    check "$name: ...and the keys stay with it once the menu is closed" nudged "$name-after-menu" $other_colour
    # sway 1.7 takes the Wayland window focused before the press for focused still, and a
    # click on it leaves the keyboard on the ruler's surface: X sees nothing of that click.
    press_other 32 32
    if typed "$foot_keys" a a; then
        echo "keyboard: a click back on the Wayland window focused before the press gives it the keys"
    else
        echo "keyboard: a click back on the Wayland window focused before the press leaves the keys with the ruler"
    fi

    # A second Wayland window, which the compositor focuses as it opens; the first one
    # is clicked after a press on the ruler.
    waiting_for="a second Wayland window"
    sway_msg fullscreen disable >/dev/null
    wayland_window "$other_keys"
    press_ruler
    check "$name: after a press from a second Wayland window the ruler has the keys" nudged "$name-second" $other_colour
    press_other 32 32
    check "$name: a click on a Wayland window gives it the keyboard" typed "$foot_keys" a a
    check "$name: ...and the ruler no longer takes the keys" stays "$name-foot-keys" $other_colour

    # An X11 window between them (the ruler lies over the second), which logs the keys it gets.
    waiting_for="an X11 window"
    "${as_user[@]}" DISPLAY="$DISPLAY" xev -event keyboard >"$xev_keys" 2>&1 &
    pids+=($!)
    wait_until 5 sway_tree_has '"name": "Event Tester"'
    sleep 0.3
    # From a Wayland window, so that no X window has the focus; the compositor's own command
    # then gives the X11 window the focus, with no press on X.
    press_other 32 32
    press_ruler
    check "$name: after a press from a Wayland window with an X11 one beside, the ruler has the keys" \
        nudged "$name-xev-1" $other_colour
    sway_msg '[title="Event Tester"] focus' >/dev/null
    check "$name: an X11 window the compositor focuses gets the keyboard" typed "$xev_keys" b 'keysym 0x62, b'
    # From the X11 window, which keeps the X focus: the press on it is all there is to see.
    press_ruler
    check "$name: after a press from an X11 window the ruler has the keys" nudged "$name-xev-2" $other_colour
    check "$name: ...which the X11 window does not get" not grep -q 'keysym 0xff51, Left' "$xev_keys"
    press_other 500 100
    check "$name: a click back on that X11 window gives it the keyboard again" typed "$xev_keys" c 'keysym 0x63, c'
    check "$name: ...and the ruler no longer takes the keys" stays "$name-xev-keys" $other_colour
}

x11_keys_reach_menu() {  # the menu takes the keys from an X11 window KWin activated; a click gives them back
    local log="$work/xev-kwin.log"
    "${as_user[@]}" DISPLAY="$DISPLAY" xev -geometry 200x100+20+20 -event keyboard >"$log" 2>&1 &
    pids+=($!)
    local window="" x y w h
    for _ in $(seq 50); do
        window=$(x_tool xdotool search --onlyvisible --name '^Event Tester$' 2>/dev/null | head -1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || { echo "no X11 window mapped" >&2; return 1; }
    read -r x y w h <<<"$(x_tool xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4}
        /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')"
    click_at $((x + w / 2)) $((y + h / 2)) 1
    sleep 0.3
    click_at "$grab_x" "$grab_y" 3
    sleep 0.5
    menu_open || return 1
    keys Escape
    sleep 0.3
    if menu_open; then
        click_at $((origin_x - 200)) $((origin_y - 200)) 1
        sleep 0.3
        return 1
    fi
    if grep -A2 '^KeyPress' "$log" | grep -q 'keysym 0xff1b, Escape'; then
        echo "the X11 window got the menu's Escape" >&2
        return 1
    fi
    # The keys stay with the ruler pressed last until the X11 window is clicked again.
    click_at $((x + w / 2)) $((y + h / 2)) 1
    sleep 0.3
    typed "$log" a 'keysym 0x61, a' || { echo "the X11 window did not get the keyboard back" >&2; return 1; }
}

needs_xwayland() {
    local said status
    said=$(cd "$run" && timeout 10 "${as_user[@]}" env -u DISPLAY WAYLAND_DISPLAY="$wayland" "$work/zumetra" 2>&1)
    status=$?
    [[ $status -eq 1 && $said == *XWayland* ]]
}

compositor_checks() {  # compositor_checks NAME
    local name=$1
    run="$work/run-$name"
    as_user_dir "$run"
    # The desktop's colour: sway paints its own, KWin's virtual screen is black.
    desk=0,128,128
    [[ $name == kwin ]] && desk=0,0,0
    # At scale 1.5 XWayland reports its monitor narrower than its screen: 848 against 853.
    [[ $name == sway-1.5 ]] && local width=1280 height=720
    case $name in
        sway) start_sway 1 || { failed=$((failed + 1)); return; } ;;
        sway-1.5) start_sway 1.5 || { failed=$((failed + 1)); return; } ;;
        kwin) start_kwin || { failed=$((failed + 1)); return; } ;;
        gnome) start_gnome || { failed=$((failed + 1)); return; } ;;
    esac
    start_input

    check "$name: with no DISPLAY the ruler says it needs XWayland and ends with 1" needs_xwayland

    waiting_for="the ruler's window"
    start_ruler "$run" WAYLAND_DISPLAY="$wayland" DISPLAY="$DISPLAY"
    check "$name: the ruler's window is mapped" test -n "$ruler"
    [[ -n $ruler ]] || { stop_compositor; return; }
    if [[ $name == sway-1.5 ]]; then
        check "$name: the ruler sits at the corner of the screen XWayland reports" at_screen_corner
        stop_compositor
        return
    fi
    grab_x=$((origin_x + 8)) grab_y=$((origin_y + 5))
    shot "$name-start"
    check "$name: the ruler shows at its place and size" ruler_shows_at "$origin_x" "$origin_y" "$desk"
    measure_from_origin
    local geometry
    geometry=$(ruler_geometry)
    check "$name: no window manager takes the ruler over" not_a_view
    sleep 1
    check "$name: nothing moves or resizes it" test "$(ruler_geometry)" == "$geometry"

    waiting_for="a Wayland window"
    start_below
    wait_until 5 test -e "$work/runtime/presses.log"
    sleep 0.5
    shot "$name-other"
    check "$name: a new Wayland window opens below the ruler" \
        ruler_shows_at "$origin_x" "$origin_y" $other_colour
    check "$name: the ruler is see-through" pixels_are 300 300 $other_colour \
        $((origin_x - 3)) $((origin_y - 3)) $other_colour
    check "$name: no pixel of the key colour reaches the screen" no_key_colour
    waiting_for="the dead zone's clicks"
    if [[ $name != gnome ]]; then
        check "$name: the dead zone is measured" dead_zone
    else
        check "$name: a click on any see-through pixel reaches the window below" no_dead_zone
        # A hover on the scroll bar draws the ruler again with no change of its shape.
        point_at $((origin_x + 10)) $((origin_y + 15))
        sleep 0.5
        point_at $((origin_x + 4)) $((origin_y + 15))
        sleep 0.5
        point_at 5 5
        sleep 1.5
        check "$name: ...also once the ruler has been drawn again" no_dead_zone
    fi
    [[ $name == sway ]] && sway_msg fullscreen enable >/dev/null
    shot "$name-fullscreen"
    check "$name: a fullscreen window stays below the ruler" ruler_shows_at "$origin_x" "$origin_y" $other_colour
    local below=$other_colour
    if [[ $name == gnome ]]; then
        waiting_for="the menu"
        keys_with_a_wayland_focus
        # The rest takes the keys that reach the ruler with no window focused.
        kill "$below_pid"
        wait "$below_pid" 2>/dev/null
        below=$desk
    fi

    waiting_for="the menu"
    click_at "$grab_x" "$grab_y" 3
    sleep 0.5
    check "$name: a right press opens the menu and it stays open" menu_open
    read -r menu_x menu_y menu_w menu_h <<<"$(menu_geometry)"
    check "$name: the menu opens at the press" \
        test "${menu_x:-0}" -le "$grab_x" -a "${menu_y:-0}" -le "$grab_y"
    # KWin gives its keyboard only to a window it has activated: the menu has it while the
    # Wayland window below is active, and still looks as everywhere else.
    [[ $name == kwin ]] && shot "$name-menu"
    keys Escape
    check "$name: Escape closes it" wait_until 2 not menu_open
    if [[ $name == kwin ]]; then
        click_at "$grab_x" "$grab_y" 3
        sleep 0.5
        click_at $((origin_x - 200)) $((origin_y - 200)) 1
        check "$name: a press beside the menu closes it" wait_until 2 not menu_open
    fi

    waiting_for="the drag"
    drag -100 -50
    shot "$name-dragged"
    check "$name: a drag moves the ruler exactly with the pointer" \
        ruler_shows_at $((origin_x - 100)) $((origin_y - 50)) $below
    keyboard_checks "$name" "$below"

    local dx=$((grab_x - origin_x - 8))
    menu "$grab_x" "$grab_y" s Down Down Return
    shot "$name-thick"
    check "$name: thickness 3 picked by its keys" \
        pixels_are $((tick_x + dx - 1)) $((origin_y - 40)) 0,0,0 $((tick_x + dx + 1)) $((origin_y - 40)) 0,0,0

    [[ $name == kwin ]] && check "$name: with an X11 window active, Escape closes the menu; a click gives that window back the keys" \
        x11_keys_reach_menu

    # 終了 by the pointer: the menu's last item.
    waiting_for="the exit"
    click_at "$grab_x" "$grab_y" 3
    sleep 0.5
    read -r menu_x menu_y menu_w menu_h <<<"$(menu_geometry)"
    [[ -n ${menu_h:-} ]] && click_at $((menu_x + menu_w / 2)) $((menu_y + menu_h - 8)) 1
    check "$name: 終了 picked by the pointer ends the program with status 0" ended_with 0
    check "$name: exit saves the place it was moved to" saved_place "$dx" -50
    check "$name: ...and the thickness" saved_thickness 3
    # Under GNOME Shell the window below has gone for the keyboard's checks.
    [[ $name == gnome ]] && { stop_compositor; return; }
    waiting_for="the window below"
    local before
    before=$(presses)
    click_at 300 300 1
    sleep 0.3
    check "$name: with the ruler gone a click reaches the window below" test "$(presses)" -gt "$before"
    if [[ $name == sway ]]; then
        waiting_for="the ruler's second start"
        start_ruler "$run" WAYLAND_DISPLAY="$wayland" DISPLAY="$DISPLAY"
        check "$name: the Wayland window focused as the ruler starts keeps the keyboard" \
            typed "$work/runtime/presses.log" a a
    fi
    stop_compositor
}

for compositor in "${compositors[@]}"; do
    compositor_checks "$compositor"
done
pkill -P "$watchdog" sleep
kill "$watchdog" 2>/dev/null
[[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && echo "screenshots in $shots"
((skipped == 0)) || echo "SKIPPED $skipped checks that look at the screen: $no_picture"
checks_summary
