#!/usr/bin/env bash
# A left-drag of zumetra.exe under Wine beside two floors moved by the same logic at the same
# size and place (bench/bare_window_win32.exe /drag): a plain colour-keyed layered window
# showing a 20 x 20 square, and the same window painting the ruler's outline, so that Wine
# gives it the ruler's X shape. Beside them, the ruler's outline moved by plain xcb
# (bench/drag_floor outline): the X server's cost of moving that shape without Wine. Each is
# dragged by bench/drag_driver with XTEST at 125 Hz for 3 s, SERIES times in turn, on a fresh
# Xvfb and Wine prefix: the processor time per move of the program, the Wine server and the
# X server together, the lag to the window's place, and the final error.
# Usage: bench/drag_wine.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR [SERIES]
set -uo pipefail
linux=$(readlink -f "$1")
windows=$(readlink -f "$2")
series=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" windows bench >/dev/null

# shellcheck source=bench/drag_tools.sh
source "$root/bench/drag_tools.sh"
build_drag_tools "$linux"
# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
work=$(mktemp -d /tmp/zumetra-drag-wine.XXXXXX)
trap 'wine_env_stop; rm -rf "$work"' EXIT
wine_env_start "$work/prefix" || exit 1
mkdir -p "$work/run"

wine_server() {  # the Wine server of this prefix, not of another one on the machine
    local pid
    for pid in $(pgrep '^wineserver'); do
        grep -qzx "WINEPREFIX=$WINEPREFIX" /proc/"$pid"/environ 2>/dev/null && echo "$pid"
    done | head -1
}
# measure NAME WINDOW X Y [PID]: one drag; the program is the Wine process of its window and
# the Wine server, or PID, a program without Wine
measure() {
    local program=${5:-} server='' wine x server_ns out steps
    [[ -n $program ]] || { program=$(xdotool getwindowpid "$2"); server=$(wine_server); }
    wine=$(run_ns "$program") x=$(run_ns "$XVFB_PID") server_ns=$(run_ns "$server")
    out=$("$linux/bench/drag_driver" "$2" "$3" "$4" 125 3)
    steps=${out#steps=}
    steps=${steps%% *}
    wine=$((($(run_ns "$program") - wine) / steps / 1000))
    server_ns=$((($(run_ns "$server") - server_ns) / steps / 1000))
    x=$((($(run_ns "$XVFB_PID") - x) / steps / 1000))
    echo "$1 us_per_move=$((wine + server_ns + x)) program_us=$wine wineserver_us=$server_ns x_us=$x $out"
}

# bare_window_win32 /drag at the ruler's place and size, the grab square at the origin's, with
# ARGS after: its window, once it shows
floor_window() {
    wine "$windows/bench/bare_window_win32.exe" /drag "$x" "$y" "$w" "$h" $((ox - x)) $((oy - y)) \
        "$@" >/dev/null 2>&1 &
    window_of --class '^bare_window_win32.exe$'
}
end_window() {
    kill "$(xdotool getwindowpid "$1")" 2>/dev/null
    # Wine's end of a program, which would count as the next subject's, is given time to pass.
    sleep 1
}

# At 96 DPI on 1024 x 768 the origin square's corner is 700 twips in from the corner.
ox=$(((1024 * 15 - 700) / 15)) oy=$(((768 * 15 - 700) / 15))
outline=$work/outline
for ((s = 1; s <= series; s++)); do
    (cd "$work/run" && rm -f Zumetra.ini && exec wine "$windows/win32/zumetra.exe") >/dev/null 2>&1 &
    window=$(window_of --class '^zumetra.exe$')
    # Here and below: what Wine does after the window shows is no part of the drag.
    sleep 2
    read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4}
        /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
    "$linux/bench/drag_driver" --shape "$window" >"$outline"
    measure ruler "$window" $((ox + 8)) $((oy + 5))
    xdotool key --window "$window" Escape 2>/dev/null
    end_window "$window"

    window=$(floor_window)
    sleep 2
    measure plain "$window" $((ox + 8)) $((oy + 5))
    end_window "$window"

    window=$(floor_window /outline "Z:${outline//\//\\}")
    sleep 2
    cmp -s "$outline" <("$linux/bench/drag_driver" --shape "$window") ||
        echo "series $s: the outline floor's X shape is not the ruler's" >&2
    measure outline "$window" $((ox + 8)) $((oy + 5))
    end_window "$window"

    "$linux/bench/drag_floor" outline "$x" "$y" "$outline" &
    pid=$!
    window=$(window_of --name '^drag_floor$')
    measure xcb_outline "$window" $((ox + 8)) $((oy + 5)) "$pid"
    kill "$pid"; wait "$pid" 2>/dev/null
    echo "series $s: window $w x $h at $x, $y, outline of $(($(wc -l <"$outline") - 1)) rectangles" >&2
done | tee "$work/figures"
awk '{ for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, kv[1], ++n[$1, kv[1]]] = kv[2] } }
    function median(name, f,   m, a, i, j, t) {
        m = n[name, f]; for (i = 1; i <= m; i++) a[i] = v[name, f, i]
        for (i = 2; i <= m; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2 }
    END { r = median("ruler", "us_per_move"); p = median("plain", "us_per_move")
          o = median("outline", "us_per_move")
          printf "median µs per move: zumetra.exe %d, plain layered window %d (ratio %.2f), its outline %d (ratio %.2f)\n", r, p, r / p, o, r / o
          printf "median µs of the X server per move: zumetra.exe %d, plain %d, outline %d, the outline by plain xcb %d\n",
              median("ruler", "x_us"), median("plain", "x_us"), median("outline", "x_us"), median("xcb_outline", "x_us") }' "$work/figures"
