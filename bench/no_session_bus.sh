#!/usr/bin/env bash
# The ruler in a session with no D-Bus session bus (a plain X session, a remote display), as a
# user with no account, on a fresh Xvfb: for each run the milliseconds from its window's mapping
# to its menu's after a right press on the origin square, and the exit status of a SIGTERM sent
# the moment the window maps (0: caught and saved). At the end, the bus daemons it left running.
# Usage: bench/no_session_bus.sh BINARY [RUNS]
#
# Measured (Xvfb 1024x768, 10 runs each):
#   Debian 13, Qt 6.8, dbus-x11 installed: before, 113-135 ms to the menu and 13 bus processes
#   (dbus-launch, dbus-daemon) left running after the 20 starts; after, 109-111 ms and none.
#   Debian 12, Qt 6.4, no dbus-launch: 107-112 ms before and after, none left.
#   A SIGTERM at mapping was caught in every run, before and after, here: the Qt wait it loses
#   to only shows with a bus that is slow to answer (linux_settings_e2e.sh's silent bus).
set -uo pipefail
binary=$(readlink -f "$1")
runs=${2:-10}
# An id with no account, so that the run changes nothing of the machine's users, and none the
# end-to-end suites take.
id=64989
# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"
work=$(mktemp -d /tmp/zumetra-bus.XXXXXX)
ruler=
trap 'kill "$ruler" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
xvfb_start -screen 0 1024x768x24 -noreset
chmod 700 "$work"
chown "$id:$id" "$work"
install -m 755 "$binary" "$work/zumetra"
as_user=(setpriv "--reuid=$id" "--regid=$id" --clear-groups
    env -u DBUS_SESSION_BUS_ADDRESS HOME="$work" XDG_RUNTIME_DIR="$work")
# The upper half of the orange square, at 96 DPI 700 twips in from the screen's corner.
x=$(((1024 * 15 - 700) / 15 + 8)) y=$(((768 * 15 - 700) / 15 + 5))
now_ms() { echo $(($(date +%s%N) / 1000000)); }
mapped() { xdotool search --onlyvisible --class zumetra 2>/dev/null | wc -l; }
wait_mapped() {  # wait_mapped N: until N of its windows show, for at most 10 s
    local end=$(($(now_ms) + 10000))
    until [[ $(mapped) -ge $1 ]]; do
        (($(now_ms) < end)) || { echo "run $run: no window $1 within 10 s" >&2; return 1; }
        sleep 0.005
    done
}
start() {
    rm -f "$work/Zumetra.ini"
    (cd "$work" && exec "${as_user[@]}" "$work/zumetra") 2>>"$work/log" &
    ruler=$!
    wait_mapped 1
}
for ((run = 1; run <= runs; run++)); do
    start
    begun=$(now_ms)
    xdotool mousemove "$x" "$y" click 3
    wait_mapped 2
    answered=$(($(now_ms) - begun))
    kill "$ruler"
    wait "$ruler"
    start
    kill "$ruler"
    wait "$ruler"
    status=$?
    [[ -s $work/Zumetra.ini ]] && saved=saved || saved="not saved"
    echo "run $run: menu ${answered} ms after mapping; SIGTERM at mapping: status $status, $saved"
done
sort "$work/log" | uniq -c | sort -rn | head -5
left=$(pgrep -u "$id")
echo "processes left running by the ruler's user: $(echo "$left" | wc -w) $(ps -o comm= -p "${left// /,}" 2>/dev/null | sort | uniq -c | tr -s ' \n' ' ')"
# shellcheck disable=SC2086  # one process id each
[[ -z $left ]] || kill $left
