#!/usr/bin/env bash
# What a change of spacing costs the X server: the ruler on a fresh Xvfb, its scroll bar's
# arrows clicked in turn (each click one change), the server's processor time per change,
# less that of as many clicks on the desktop.
# Usage: bench/spacing_cost.sh BUILD_DIR [CHANGES] [WIDTHxHEIGHT]
set -euo pipefail
build=$(readlink -f "$1")
changes=${2:-200}
screen=${3:-1920x1080}
"$(dirname "$0")/../scripts/deps.sh" qt e2e

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"
work=$(mktemp -d)
xvfb_start -screen 0 "${screen}x24" -dpi 96 -noreset
ruler=
# Under set -e a failing command would end the trap: a ruler already gone must not leave the
# server running.
trap 'kill "$ruler" 2>/dev/null || true; xvfb_stop || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$work

cd "$work"
"$build/qt/zumetra" &
ruler=$!
for _ in $(seq 50); do xdotool search --name '^Zumetra' >/dev/null 2>&1 && break; sleep 0.1; done
# What the server does for the start is no part of a change of spacing.
sleep 1

# The bar lies on the lower half of the origin square, 700 twips (at 96 DPI 15 twips a
# pixel) in from the bottom-right corner: its arrows sit at its two ends.
read -r left right y < <(awk -v s="$screen" 'BEGIN {
    split(s, d, "x"); ox = (d[1] * 15 - 700) / 15; oy = (d[2] * 15 - 700) / 15
    printf "%d %d %d\n", ox + 3, ox + 17, oy + 15 }')
server_ticks() { awk '{ print $14 + $15 }' "/proc/$XVFB_PID/stat"; }
clicks() {
    local i
    for ((i = 0; i < changes / 2; i++)); do
        xdotool mousemove "$2" "$3" click 1 mousemove "$1" "$3" click 1
    done
    # The server's work for the last clicks counts: it is given the time to do it.
    sleep 0.5
}
before=$(server_ticks)
clicks "$left" "$right" "$y"
ruler_ticks=$(($(server_ticks) - before))
before=$(server_ticks)
clicks 100 120 100
desktop_ticks=$(($(server_ticks) - before))
kill "$ruler"
awk -v r="$ruler_ticks" -v d="$desktop_ticks" -v n="$changes" -v hz="$(getconf CLK_TCK)" -v s="$screen" \
    'BEGIN { printf "%s, %d changes: the X server spends %.2f ms per change of spacing\n", s, n, (r - d) * 1000 / hz / n }'
