#!/usr/bin/env bash
# The real zumetra on one X framebuffer split into two RandR monitors, the primary one on the
# right: where the ruler starts, where saved places take it, saved places off every monitor,
# a drag onto the other monitor, and monitors removed or rearranged while it runs.
# Usage: tests/e2e/monitors_e2e.sh PATH/TO/zumetra   (builds nothing)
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

# Two 1024 x 768 monitors side by side; the primary one, with the output, on the right.
width=2048 height=768 monitor=1024
# shellcheck source=tests/e2e/xvfb.sh
source "$repo/tests/e2e/xvfb.sh"
# The monitors live as long as the server does, not only while a client is connected.
xvfb_start -screen 0 ${width}x${height}x24 -dpi 96 -noreset
pids+=("$XVFB_PID")
wait_until 5 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
left_monitor() { xrandr --setmonitor L "$monitor/271x$height/203+$1+0" none; }
right_monitor() { xrandr --setmonitor R "$monitor/271x$height/203+$1+0" screen; }
left_monitor 0
right_monitor $monitor
xrandr --output screen --primary
check "RandR lists the two monitors, the primary one on the right" \
    bash -c "xrandr --listmonitors | grep -q '^Monitors: 2' &&
             xrandr --listmonitors | grep -q ' R 1024/271x768/203+1024+0  screen'"

desk="0,128,128"
orange="255,128,0"
convert -size ${width}x${height} "xc:rgb($desk)" "$work/desk.png"
display -window root "$work/desk.png"

# At 96 DPI the origin is 977, 721 pixels into the ruler window, the square 20 pixels wide.
origin_x=977 origin_y=721

square_at() {  # square_at X Y: the ruler's origin square has its corner on that pixel
    [[ $(pixel $(($1 + 10)) $(($2 + 5))) == "$orange" && $(pixel $(($1 + 10)) $(($2 - 2))) == "$desk" &&
        $(pixel $(($1 + 21)) $(($2 + 5))) == "$desk" ]]
}
settings() {  # settings DIR WINDOWX WINDOWY: a settings file with that place
    as_user_dir "$1"
    printf 'WindowX=%s\r\nWindowY=%s\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n' \
        "$2" "$3" >"$1/Zumetra.ini"
    as_user_file "$1/Zumetra.ini"
}
saved_place() {  # saved_place DIR WINDOWX WINDOWY: exit wrote that place
    [[ $(head -2 "$1/Zumetra.ini" | tr -d '\r' | paste -sd' ') == "WindowX=$2 WindowY=$3" ]]
}
exit_ruler() {  # exit_ruler X Y: the exit command from the menu opened on the square there
    menu $(($1 + 10)) $(($2 + 5)) x
    wait_until 3 not kill -0 "$ruler_pid" 2>/dev/null
}

# --- No settings file: the ruler covers the primary monitor. ---
as_user_dir "$work/first"
start_ruler "$work/first"
check "the ruler window covers what it draws on the primary monitor" shows first covers_what_is_drawn
check "its square sits at the primary monitor's bottom-right corner" \
    square_at $((monitor + origin_x)) $origin_y
check "nothing of it shows on the left-hand monitor" \
    bash -c "[[ '$(pixel 977 726)' == '$desk' && '$(pixel 500 726)' == '$desk' ]]"
check "exit saves the place as 0, 0" exit_ruler $((monitor + origin_x)) $origin_y
check "the place counts from the primary monitor's corner" saved_place "$work/first" 0 0

# --- Saved places on the other monitor come back exactly. ---
settings "$work/left" -15360 -450
start_ruler "$work/left"
check "a place 1024 px left of the primary monitor puts the ruler on the left-hand one" \
    shows left square_at $origin_x $((origin_y - 30))
check "and the same place is saved again" exit_ruler $origin_x $((origin_y - 30))
check "exactly" saved_place "$work/left" -15360 -450

# Most of the scales off the screen, the square still on a monitor.
settings "$work/edge" -29000 0
start_ruler "$work/edge"
check "a place with most of the scales off the screen is kept" shows edge square_at $((monitor - 1933 + origin_x)) $origin_y
check "and saved as it was" exit_ruler $((monitor - 1933 + origin_x)) $origin_y
check "exactly, too" saved_place "$work/edge" -29000 0

# --- Saved places off every monitor: the ruler starts at its default place. ---
for place in "30000 0" "-40000 -40000" "0 12000" "340282346638528859811704183484516925440 0" \
    "-340282346638528859811704183484516925440 5"; do
    read -r x y <<<"$place"
    dir="$work/off-$RANDOM"
    settings "$dir" "$x" "$y"
    start_ruler "$dir"
    check "WindowX=${x:0:12} WindowY=$y starts at the default place" shows off square_at $((monitor + origin_x)) $origin_y
    check "and exit saves the default place" exit_ruler $((monitor + origin_x)) $origin_y
    check "as 0, 0" saved_place "$dir" 0 0
done

# --- A drag onto the left-hand monitor, saved and restored. ---
as_user_dir "$work/drag"
start_ruler "$work/drag"
grab_x=$((monitor + origin_x + 8)) grab_y=$((origin_y + 5))
xdotool mousemove $grab_x $grab_y mousedown 1
for step in $(seq 1 20); do xdotool mousemove $((grab_x - step * 60)) $((grab_y - step * 10)); done
shows dragging square_at $((monitor + origin_x - 1200)) $((origin_y - 200))
xdotool mouseup 1
check "the dragged ruler crossed onto the left-hand monitor" \
    shows dragged square_at $((monitor + origin_x - 1200)) $((origin_y - 200))
check "exit after the drag" exit_ruler $((monitor + origin_x - 1200)) $((origin_y - 200))
check "saves the place left of the primary monitor" saved_place "$work/drag" -18000 -3000
start_ruler "$work/drag"
check "the next start puts it back there" shows drag-restart square_at $((monitor + origin_x - 1200)) $((origin_y - 200))

# --- Monitors change while it runs. ---
xrandr --delmonitor L
check "unplugging the monitor it was on brings the ruler back to its default place" \
    shows unplugged square_at $((monitor + origin_x)) $origin_y
left_monitor 0
# The primary monitor moves to the left of the framebuffer, the other one to its right.
xrandr --delmonitor L
xrandr --delmonitor R
right_monitor 0
left_monitor $monitor
check "when the primary monitor moves, the ruler moves with it" \
    shows rearranged square_at $origin_x $origin_y
check "the ruler window covers what it draws at its new place" shows rearranged covers_what_is_drawn
check "exit after the changes" exit_ruler $origin_x $origin_y
check "saves the default place" saved_place "$work/drag" 0 0

# --- Under a window manager, which knows the monitors as well. ---
printf '<openbox_config xmlns="http://openbox.org/3.4/rc"><mouse/></openbox_config>\n' >"$work/rc.xml"
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_until 10 window_manager_runs || give_up "openbox did not start within 10 s"
# The primary monitor is on the left now: a place one monitor to its right.
settings "$work/managed" 15360 0
start_ruler "$work/managed"
check "under a window manager a saved place on the right-hand monitor is kept" \
    shows managed square_at $((monitor + origin_x)) $origin_y
grab_x=$((monitor + origin_x + 8)) grab_y=$((origin_y + 5))
xdotool mousemove $grab_x $grab_y mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((grab_x - step * 50)) $grab_y; done
shows managed-dragging square_at $((monitor + origin_x - 500)) $origin_y
xdotool mouseup 1
check "and a drag across onto the primary monitor follows the pointer" \
    shows managed-dragged square_at $((monitor + origin_x - 500)) $origin_y
check "exit under the window manager" exit_ruler $((monitor + origin_x - 500)) $origin_y
check "saves the place it was dragged to" saved_place "$work/managed" 7860 0

[[ -n ${ZUMETRA_E2E_SHOTS:-} ]] && echo "screenshots in $shots"
checks_summary
