# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with the sourcing script
# Sourced by the end-to-end scripts of the Linux program: a work directory, the ruler run as a
# plain user, screenshots and their pixels, the ruler's windows. The sourcing script sets
# `binary` first and adds the processes it starts to `pids`; it has sourced checks.sh.
#   session_begin           the work directory $work, the user, $shots
#   start_ruler DIR [VAR=VALUE...]
#                           starts the ruler there (with those environment variables, under
#                           the command in $ruler_wrapper if any) and waits for its window and
#                           its first paint: $ruler, $ruler_pid; gives up when it does not map
#                           in 10 s
#   built_helper NAME [FLAGS...]
#                           tests/e2e/NAME.cpp built into the work directory: its path
#   shot NAME               a screenshot, the one that `pixel` and friends look at
#   shows NAME CHECK...     shots until the check holds on one, for at most 5 s
#   covers_what_is_drawn    the ruler's window is the box around what the last shot shows
#   ended_with STATUS       the ruler ended by itself with that status

session_begin() {
    work=$(mktemp -d /tmp/zumetra-e2e.XXXXXX)
    shots=${ZUMETRA_E2E_SHOTS:-$work/shots}
    mkdir -p "$shots"
    chmod 755 "$work"
    pids=()
    trap session_end EXIT
    # The ruler runs as a plain user, so that an unwritable directory is really unwritable: an
    # id no account has, so that the run changes nothing of the machine's users.
    runner=()
    if [[ $(id -u) -eq 0 ]]; then
        user=64999
        while getent passwd "$user" >/dev/null || getent group "$user" >/dev/null; do
            user=$((user - 1))
        done
        runner=(setpriv --reuid="$user" --regid="$user" --clear-groups)
    fi
    as_user_dir "$work/runtime"
    chmod 700 "$work/runtime"
    # "${as_user[@]}" COMMAND... runs it as the ruler's user, in its session; in the
    # background, $! is then the command's own process.
    as_user=("${runner[@]}" env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime")
    if ((${#runner[@]})); then
        # The session's own programs (its bus, the window managers) refuse a user they cannot
        # look up: they are told of one through nss_wrapper, the machine's files untouched. The
        # machine's own users stay known, root among them, whom XWayland is told to let in.
        { getent passwd && printf 'zumetra-e2e-%s:x:%s:%s::%s:/bin/sh\n' "$user" "$user" "$user" "$work/home"; } >"$work/passwd"
        { getent group && printf 'zumetra-e2e-%s:x:%s:\n' "$user" "$user"; } >"$work/group"
        as_user+=(LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$work/passwd"
            NSS_WRAPPER_GROUP="$work/group")
    fi
    install -m 755 "$binary" "$work/zumetra"
}

session_end() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # Whatever has not ended within 5 s is ended for good, so that no process holds the
    # script up at its end.
    wait_until 5 not kill -0 "${pids[@]}" 2>/dev/null
    for pid in "${pids[@]}"; do kill -s KILL "$pid" 2>/dev/null; done
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}

as_user_dir() {  # a directory the ruler's user owns
    mkdir -p "$1"
    [[ ${#runner[@]} -eq 0 ]] || chown "$user" "$1"
}
# A file made for the ruler's user is theirs: the ruler replaces no file its user may not write.
as_user_file() {
    [[ ${#runner[@]} -eq 0 ]] || chown "$user" "$1"
}


ruler_wrapper=()  # a command the ruler runs under, as its user
start_ruler() {
    local dir=$1
    shift
    # The new ruler's window, not one of an earlier ruler the server has not yet taken away.
    local earlier
    earlier=$(xdotool search --onlyvisible --class zumetra 2>/dev/null)
    (cd "$dir" && exec "${runner[@]}" "${ruler_wrapper[@]}" env HOME="$dir" XDG_RUNTIME_DIR="$work/runtime" "$@" "$work/zumetra") \
        >>"$work/zumetra.log" 2>&1 &
    ruler_pid=$!
    pids+=("$ruler_pid")
    ruler=
    wait_until 10 new_ruler_window "$earlier" ||
        give_up "the ruler's window did not map within 10 s; it said: $(tail -n 3 "$work/zumetra.log")"
    # Where the window's pixels cannot be read, the checks that follow say what is missing.
    wait_until 5 ruler_painted || true
}
new_ruler_window() {  # new_ruler_window EARLIER: a ruler's window mapped that is not one of those
    ruler=$(xdotool search --onlyvisible --class zumetra 2>/dev/null | grep -vxF "$1" | head -1)
    [[ -n $ruler ]]
}
ruler_painted() {  # the ruler's window shows its orange square, which every layout draws
    import -window "$ruler" "$work/window.png" 2>/dev/null &&
        [[ $(convert "$work/window.png" -fill black +opaque 'rgb(255,128,0)' -format '%[fx:int(maxima.r*255)]' info:) == 255 ]]
}

built_helper() {
    local name=$1
    shift
    c++ -std=c++20 -O1 -o "$work/$name" "$(dirname "${BASH_SOURCE[0]}")/$name.cpp" "$@" ||
        give_up "tests/e2e/$name.cpp did not build"
    echo "$work/$name"
}

shot() {  # shot NAME: screenshot, also as raw RGB for pixel look-ups
    last=$1
    import -window root "$shots/$1.png"
    convert "$shots/$1.png" -depth 8 "rgb:$work/shot.rgb"
}
shows() {  # shows NAME CHECK...: screenshots until the check holds on one, for at most 5 s
    wait_until 5 shot_and "$@"
}
shot_and() { shot "$1"; shift; "$@"; }
pixel() {  # pixel X Y -> "r,g,b" of the last shot
    od -An -tu1 -j $((($2 * width + $1) * 3)) -N3 "$work/shot.rgb" | awk '{print $1 "," $2 "," $3}'
}
pixels_are() {  # pixels_are X Y RGB [X Y RGB]...: all of them, in the last shot
    while [[ $# -ge 3 ]]; do
        [[ $(pixel "$1" "$2") == "$3" ]] || return 1
        shift 3
    done
}
not() { ! "$@"; }
no_key_colour() {
    [[ $(convert "$shots/$last.png" -fill black +opaque 'rgb(125,125,125)' -format '%[fx:int(maxima.r*255)]' info:) == 0 ]]
}
same_area() {  # same_area SHOT X Y W H: that box of the last shot is as in the earlier shot
    [[ $(compare -metric AE "$shots/$1.png[$4x$5+$2+$3]" "$shots/$last.png[$4x$5+$2+$3]" null: 2>&1) == 0 ]]
}

visible_windows() { xdotool search --onlyvisible --class zumetra 2>/dev/null | wc -l; }
pointer_window() { xdotool mousemove "$1" "$2" getmouselocation --shell | sed -n 's/^WINDOW=//p'; }
root_window() { xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\) .*/\1/p'; }
is_ruler_window() {  # the window itself or the frame a window manager put around it
    local parent
    parent=$(xwininfo -id "$ruler" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\) .*/\1/p')
    [[ $1 == "$ruler" ]] || [[ $(printf '0x%x' "$1") == "$parent" && $parent != "$(root_window)" ]]
}
menu() {  # menu X Y KEYS...: right press on the ruler, then keys in the context menu once it shows
    local x=$1 y=$2 windows
    shift 2
    windows=$(xdotool search --onlyvisible --class zumetra 2>/dev/null)
    xdotool mousemove "$x" "$y" click 3
    # Now and then under KWin a press just after the version box closed opens no menu: the
    # press is made again once, and said so.
    if ! wait_until 3 window_other_than "$windows"; then
        echo "note: a right press at $x,$y opened no menu within 3 s; pressed again" >&2
        xdotool click 3
        wait_until 5 window_other_than "$windows" || give_up "no menu showed within 5 s"
    fi
    xdotool key "$@"
}
window_other_than() {  # window_other_than WINDOWS: a window of the program's not among those shows
    xdotool search --onlyvisible --class zumetra 2>/dev/null | grep -qvxF "$1"
}
more_windows_than() { (($(visible_windows) > $1)); }
wm_state_has() {  # wm_state_has WINDOW STATE...: its _NET_WM_STATE holds all of them
    local states
    states=$(xprop -id "$1" _NET_WM_STATE)
    shift
    for state in "$@"; do [[ $states == *"_NET_WM_STATE_$state"[,]* || $states == *"_NET_WM_STATE_$state" ]] || return 1; done
}
ended_with() {
    local status=0
    wait_until 3 not kill -0 "$ruler_pid" 2>/dev/null || return 1
    wait "$ruler_pid" || status=$?
    [[ $status -eq $1 ]]
}
ruler_moved_by() {  # ruler_moved_by DX DY GEOMETRY: the ruler's window lies that far from there
    local x y size
    IFS=', ' read -r x y size <<<"$3"
    [[ $(ruler_geometry) == "$((x + $1)),$((y + $2)) $size" ]]
}
dialog_shows() {  # a dialog of the program's is mapped
    local window
    for window in $(xdotool search --onlyvisible --class zumetra 2>/dev/null); do
        xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && return 0
    done
    return 1
}
version_box_shows() { xdotool search --onlyvisible --name 'Zumetra ver1.0' 2>/dev/null | grep -q .; }
window_manager_runs() {  # a window manager has said it runs, on a window of its own
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [[ -n $id ]] && xprop -id "$id" _NET_WM_NAME >/dev/null 2>&1
}
ruler_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$ruler" ]]; }
ruler_geometry() {  # X,Y WxH of the ruler's window on the screen
    xwininfo -id "$ruler" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x "," y " " w "x" h}'
}
drawn_box() {  # X,Y WxH around all that differs from the corner's colour in the last shot
    convert "$shots/$last.png" -format '%@' info: | sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3,\4 \1x\2/'
}
covers_what_is_drawn() {  # on a plain desktop: the ruler's window is the box of what it shows
    [[ $(ruler_geometry) == "$(drawn_box)" ]] || { echo "window at $(ruler_geometry), drawn $(drawn_box)" >&2; return 1; }
}
unmanaged() {  # the ruler is a top-level window no window manager took over, on no taskbar or pager
    xwininfo -id "$ruler" | grep -q 'Override Redirect State: yes' || return 1
    [[ $(xwininfo -id "$ruler" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\) .*/\1/p') == "$(root_window)" ]] || return 1
    ! xprop -root _NET_CLIENT_LIST _NET_CLIENT_LIST_STACKING | grep -qw "$(printf '0x%x' "$ruler")"
}
