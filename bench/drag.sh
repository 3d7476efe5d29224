#!/usr/bin/env bash
# What a left-drag of the ruler costs, beside two floors moved by the same logic in the same
# run: a plain 20 x 20 window (floor for the program's own work) and the ruler's own outline in
# a window of its size (floor for the X server's and the compositor's work), both moved by a
# plain xcb program (bench/drag_floor.cpp). Each is dragged by bench/drag_driver.cpp with
# XTEST at 125 Hz and 500 Hz for 3 s, on a bare Xvfb and under picom, xfwm4 with its
# compositor and mutter. Per step: the processor time of the program, of the X server and of
# the window manager or compositor (all threads' run time from /proc/PID/task/*/schedstat, the
# nanosecond form of /proc/PID/stat's utime and stime); the lag from a motion to the window's
# ConfigureNotify at that place (median and 90th percentile); the final error after the
# release. Each program is left to settle after its start before it is dragged, the ruler after
# a first click too. Then the ruler's memory at 1920 x 1080 and 3840 x 2160.
# Usage: bench/drag.sh BUILD_DIR [SERIES] [DESKTOP...]   desktops: bare picom xfwm4 mutter
set -uo pipefail
build=$(readlink -f "$1")
series=${2:-3}
shift $(($# >= 2 ? 2 : 1))
desktops=("$@")
((${#desktops[@]})) || desktops=(bare picom xfwm4 mutter)
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/deps.sh" qt e2e bench desktops >/dev/null

# shellcheck source=bench/drag_tools.sh
source "$repo/bench/drag_tools.sh"
build_drag_tools "$build"
# shellcheck source=tests/e2e/xvfb.sh
source "$repo/tests/e2e/xvfb.sh"
work=$(mktemp -d /tmp/zumetra-drag.XXXXXX)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
started=()
stop_all() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; wait "${started[i]}" 2>/dev/null; done
    started=()
    xvfb_stop
}
trap 'stop_all; rm -rf "$work"' EXIT

settle() {  # settle PID: until it runs less than 1 ms in 200 ms (at most 10 s), so that what
    # is left of its start (the font reader runs at a low priority) does not count as the drag's
    local a b
    for _ in $(seq 50); do
        a=$(run_ns "$1"); sleep 0.2; b=$(run_ns "$1")
        ((b - a < 1000000)) && return
    done
}
geometry_of() {  # X Y W H of a window
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

start_desktop() {  # start_desktop NAME SIZE: Xvfb and the desktop; $wm_pid
    xvfb_start -screen 0 "$2x24" -dpi 96 -noreset
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xsetroot -solid '#008080'
    wm_pid=
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    started+=("${bus##*$'\n'}")
    case $1 in
        picom) picom --backend xrender >"$work/wm.log" 2>&1 & ;;
        xfwm4) xfwm4 --compositor=on >"$work/wm.log" 2>&1 & ;;
        mutter) mutter --x11 >"$work/wm.log" 2>&1 & ;;
        *) return 0 ;;
    esac
    wm_pid=$!
    started+=("$wm_pid")
    # The compositor's own start is no part of a drag: it is given time to end it, which
    # nothing it shows a script marks.
    sleep 3
}

# measure SUBJECT PID WINDOW GRAB_X GRAB_Y RATE: one line of figures for one drag
measure() {
    local subject=$1 pid=$2 window=$3 x=$4 y=$5 rate=$6 a b c out
    a=$(run_ns "$pid") b=$(run_ns "$XVFB_PID") c=$(run_ns "$wm_pid")
    out=$("$build/bench/drag_driver" "$window" "$x" "$y" "$rate" 3)
    a=$(($(run_ns "$pid") - a)) b=$(($(run_ns "$XVFB_PID") - b)) c=$(($(run_ns "$wm_pid") - c))
    local steps=${out#steps=}
    steps=${steps%% *}
    echo "$desktop $rate $subject program_us=$((a / steps / 1000)).$(((a / steps % 1000) / 100)) x_us=$((b / steps / 1000)).$(((b / steps % 1000) / 100)) wm_us=$((c / steps / 1000)).$(((c / steps % 1000) / 100)) $out"
}

# One desktop, one series: the ruler, then the floors at the ruler's place, each at both rates.
series_on() {
    local size=1920x1080 rx ry gx gy pid window rate
    start_desktop "$desktop" "$size"
    (cd "$work" && exec "$build/qt/zumetra") >>"$work/zumetra.log" 2>&1 &
    pid=$!
    window=$(window_of --class '^zumetra$')
    # The grab: the upper half of the origin square, 700 twips in from the corner.
    gx=$(((1920 * 15 - 700) / 15 + 8)) gy=$(((1080 * 15 - 700) / 15 + 5))
    # The first input starts the font reader on the fonts the menu will need, once per run:
    # a click, and its end, before the drags.
    settle "$pid"
    xdotool mousemove "$gx" "$gy" click 1
    settle "$pid"
    read -r rx ry _ < <(geometry_of "$window")
    "$build/bench/drag_driver" --shape "$window" >"$work/outline"
    for rate in 125 500; do measure ruler "$pid" "$window" "$gx" "$gy" "$rate"; done
    kill "$pid"; wait "$pid" 2>/dev/null

    "$build/bench/drag_floor" small $((gx - 8)) $((gy - 5)) --argb &
    pid=$!
    window=$(window_of --name '^drag_floor$')
    settle "$pid"
    for rate in 125 500; do measure small "$pid" "$window" "$gx" "$gy" "$rate"; done
    kill "$pid"; wait "$pid" 2>/dev/null

    "$build/bench/drag_floor" outline "$rx" "$ry" "$work/outline" --argb &
    pid=$!
    window=$(window_of --name '^drag_floor$')
    settle "$pid"
    for rate in 125 500; do measure outline "$pid" "$window" "$gx" "$gy" "$rate"; done
    kill "$pid"; wait "$pid" 2>/dev/null
    stop_all
}

for ((s = 1; s <= series; s++)); do
    for desktop in "${desktops[@]}"; do
        series_on | sed "s/^/series=$s /"
    done
done | tee "$work/figures"

# Medians over the series, and the ratios the targets are set in. The ruler's time is also set
# beside the outline's plain program: where the X server is saturated by the outline (bare at
# 500 Hz) even that program costs more per step than the small window's.
echo
echo "medians of $series series (µs of processor time per step; lag in ms):"
awk '
    { key = $2 " " $3 " " $4
      for (i = 5; i <= NF; i++) { split($i, kv, "="); v[key, kv[1], ++n[key, kv[1]]] = kv[2] }
      keys[key] = 1; split(key, k, " "); pairs[k[1] " " k[2]] = 1 }
    function median(key, f,   m, i, j, t, a) {
        m = n[key, f]; for (i = 1; i <= m; i++) a[i] = v[key, f, i]
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2 }
    function spread(key, f,   m, i, lo, hi) {
        m = n[key, f]; lo = hi = v[key, f, 1]
        for (i = 2; i <= m; i++) { if (v[key, f, i] < lo) lo = v[key, f, i]; if (v[key, f, i] > hi) hi = v[key, f, i] }
        return lo "-" hi }
    END {
        for (p in pairs) {
            r = p " ruler"; s = p " small"; o = p " outline"
            printf "%-11s ruler %6.1f (%s) small %5.1f  ratio %4.1fx (outline program %5.1f, %4.1fx) | X+WM ruler %7.1f outline %7.1f ratio %4.2fx (X %.2fx, WM %.2fx) | lag median %.3f ms p90 %.3f | final error %d px\n",
                p, median(r, "program_us"), spread(r, "program_us"), median(s, "program_us"),
                median(r, "program_us") / (median(s, "program_us") ? median(s, "program_us") : 1),
                median(o, "program_us"),
                median(r, "program_us") / (median(o, "program_us") ? median(o, "program_us") : 1),
                median(r, "x_us") + median(r, "wm_us"), median(o, "x_us") + median(o, "wm_us"),
                (median(r, "x_us") + median(r, "wm_us")) / (median(o, "x_us") + median(o, "wm_us")),
                median(r, "x_us") / median(o, "x_us"),
                median(o, "wm_us") ? median(r, "wm_us") / median(o, "wm_us") : 0,
                median(r, "lag_median_ms"), median(r, "lag_p90_ms"), median(r, "final_error_px")
        }
    }' "$work/figures" | sort

for size in 1920x1080 3840x2160; do
    start_desktop bare "$size"
    (cd "$work" && exec "$build/qt/zumetra") >>"$work/zumetra.log" 2>&1 &
    pid=$!
    window_of --class '^zumetra$' >/dev/null
    # The memory once the start's work (the font reader's included) is done.
    sleep 1
    echo "memory at $size: $(awk '/VmRSS/ {print $2}' /proc/$pid/status) kB resident"
    kill "$pid"; wait "$pid" 2>/dev/null
    stop_all
done
