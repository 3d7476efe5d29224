# shellcheck shell=bash
# Sourced by the scripts that need a virtual X display.
#   xvfb_start XVFB_ARGS...   starts Xvfb on a display number no other server holds (the
#                             server picks it itself, so parallel runs never collide),
#                             exports DISPLAY and sets XVFB_PID
#   xvfb_stop                 ends it

xvfb_start() {
    local fifo number
    fifo=$(mktemp -u /tmp/zumetra-xvfb.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r number <"$fifo" || true
    rm -f "$fifo"
    [[ -n $number ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$number"
}

xvfb_stop() {
    [[ -n ${XVFB_PID:-} ]] || return 0
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}
