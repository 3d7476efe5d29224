# shellcheck shell=bash
# What the drag benchmarks share; sourced by bench/drag.sh and bench/drag_wine.sh.

build_drag_tools() {  # build_drag_tools BUILD_DIR: the driver and the floor, built in that build
    # A build configured before the bench's packages came (as the test command's is) has
    # left them out: configuring again finds those packages.
    { cmake "$1" >/dev/null && cmake --build "$1" --target drag_driver drag_floor >/dev/null; } ||
        { echo "the drag benchmark's tools did not build in $1" >&2; exit 1; }
}

run_ns() {  # run_ns PID...: nanoseconds all their threads have run
    local pid
    for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat 2>/dev/null; done |
        awk '{ s += $1 } END { printf "%.0f\n", s }'
}
window_of() {  # window_of --class|--name PATTERN: the first visible window that matches
    local w
    for _ in $(seq 200); do
        w=$(xdotool search --onlyvisible "$1" "$2" 2>/dev/null | head -1)
        [[ -n $w ]] && { echo "$w"; return; }
        sleep 0.05
    done
}
