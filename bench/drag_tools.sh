# What the drag benchmarks share; sourced by bench/drag.sh and bench/drag_wine.sh.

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
