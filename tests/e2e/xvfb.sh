# shellcheck shell=bash
# Sourced by the scripts that need a virtual X display.
#   xvfb_start XVFB_ARGS...   starts Xvfb on a display number no other server holds (the
#                             server picks it itself, so parallel runs never collide),
#                             exports DISPLAY and sets XVFB_PID; fails when the server has
#                             not said its number within 10 s
#   xvfb_stop                 ends it
#   unserved_display          a display number that no server serves, and none can take
#                             until unserved_display_free: a lock file of ours holds it

xvfb_start() {
    local fifo number
    fifo=$(mktemp -u /tmp/zumetra-xvfb.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t 10 number <"$fifo" || true
    rm -f "$fifo"
    [[ -n $number ]] || { echo "Xvfb did not start within 10 s" >&2; kill "$XVFB_PID" 2>/dev/null; return 1; }
    export DISPLAY=":$number"
}

xvfb_stop() {
    [[ -n ${XVFB_PID:-} ]] || return 0
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

unserved_display() {
    local number
    # Above the numbers the servers of this machine take first.
    for ((number = 1000; number < 2000; number++)); do
        [[ -e /tmp/.X11-unix/X$number ]] && continue
        grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix && continue
        # The lock file an X server would make: while it names a running process, no server
        # starts on that number.
        (set -o noclobber && printf '%10d\n' $$ >"/tmp/.X$number-lock") 2>/dev/null || continue
        UNSERVED_DISPLAY=$number
        return 0
    done
    return 1
}

unserved_display_free() {
    [[ -n ${UNSERVED_DISPLAY:-} ]] && rm -f "/tmp/.X$UNSERVED_DISPLAY-lock"
    UNSERVED_DISPLAY=
}
