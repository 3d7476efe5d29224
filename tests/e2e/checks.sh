# shellcheck shell=bash
# Counting checks for the end-to-end scripts: `check NAME COMMAND...` runs the command and
# counts it as passed or failed; `checks_summary` prints the tally and fails if any failed.
# `give_up REASON` ends the script at once, failed, when it cannot go on (the ruler never
# mapped, a tool never answered), from within a command substitution too.
# The X tools run within a time limit, and the ones that wait for a click when no window is
# named (xwininfo, xprop, xkill, import) refuse to run without one: a script fails, naming
# what it waited for, instead of hanging.
passed=0
failed=0

check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
    fi
}

checks_summary() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}

gave_up() {
    failed=$((failed + 1))
    checks_summary
    exit 1
}
trap gave_up USR1
give_up() {
    echo "FAIL $*" >&2
    [[ $BASHPID == "$$" ]] && gave_up
    kill -s USR1 $$
    exit 1
}

tool_limit=20  # seconds
bounded() {  # bounded TOOL ARGS...: the tool, given tool_limit seconds to answer
    local status=0
    timeout -k 2 "$tool_limit" "$@" || status=$?
    ((status != 124 && status != 137)) || give_up "$1 did not answer within $tool_limit s: $*"
    return "$status"
}
names_window() {  # names_window TOOL ARGS...: the arguments name a window (or the root)
    local tool=$1
    shift
    while (($#)); do
        case $1 in
            -root) return 0 ;;
            -id | -name | -window) [[ -n ${2:-} ]] && return 0 ;;
        esac
        shift
    done
    give_up "$tool was given no window (it would wait for a click)"
}
xwininfo() { names_window xwininfo "$@" && bounded xwininfo "$@"; }
xprop() { names_window xprop "$@" && bounded xprop "$@"; }
xkill() { names_window xkill "$@" && bounded xkill "$@"; }
import() { names_window import "$@" && bounded import "$@"; }
xdotool() { bounded xdotool "$@"; }
xdpyinfo() { bounded xdpyinfo "$@"; }
xrandr() { bounded xrandr "$@"; }
xsetroot() { bounded xsetroot "$@"; }

# wait_until SECONDS COMMAND...: runs the command every 50 ms until it succeeds, for at most
# SECONDS (fractions allowed); returns the command's last status if it never does. Used in
# place of a fixed sleep before looking for what a step should have brought about.
wait_until() {
    local limit=$1 status=0 now
    shift
    local start=${EPOCHREALTIME/./}
    local deadline=$((start + ${limit%.*} * 1000000))
    [[ $limit == *.* ]] && deadline=$((deadline + 10#$(printf '%-6s' "${limit#*.}" | tr ' ' 0)))
    while true; do
        status=0
        "$@" && return 0 || status=$?
        now=${EPOCHREALTIME/./}
        ((now < deadline)) || return "$status"
        sleep 0.05
    done
}
