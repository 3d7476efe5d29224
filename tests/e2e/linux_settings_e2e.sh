# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with linux_e2e.sh
# Sourced by linux_e2e.sh, whose helpers it uses: nothing the user set is lost. Every ending
# the program can catch saves the settings (SIGTERM, SIGHUP, SIGINT, the X server gone,
# xkill); the save is durable (strace shows the order of its calls), keeps the file's mode,
# follows a link only to a regular file, falls back to writing in place in a directory that
# refuses new files, skips a byte-order mark, removes what killed saves left; and a huge
# settings file starts the ruler as a small one does.

xprop -root -remove RESOURCE_MANAGER  # back to 96 DPI
wait_until 3 not more_windows_than 0
px() { echo $((($1 * 2 + 15) / 30)); }

# A drag of 40 px left and 20 px up by the orange square, and what exit then writes.
printf 'WindowX=-600\r\nWindowY=-300\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n' >"$work/dragged.ini"
drag_ruler() {
    local placed
    placed=$(ruler_geometry)
    xdotool mousemove "$grab_x" "$grab_y" mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove $((grab_x - step * 10)) $((grab_y - step * 5))
    done
    wait_until 5 ruler_moved_by -40 -20 "$placed"
    xdotool mouseup 1
}
ruler_process() { xdotool getwindowpid "$ruler"; }
settings_dir() {  # settings_dir NAME: a fresh directory the ruler's user owns
    as_user_dir "$work/$1"
    echo "$work/$1"
}
log_says_why() {  # log_says_why [LINE]: the ruler's last lines on standard error (from that
    # line of its log on) name the file and a reason
    tail -n "+${1:-1}" "$work/zumetra.log" | tail -n 3 | grep -q '「Zumetra.ini」を保存できませんでした。理由: .'
}
no_temporary_left() { [[ $(find "$1" -name '*.tmp' | wc -l) -eq 0 ]]; }

# --- Each signal ends the program the way the exit command does. As started from a
# terminal: a job started in the background of a script ignores SIGINT, a script run under
# nohup SIGHUP too, and the ruler leaves an ignored signal ignored.
# shellcheck disable=SC2054  # the signals env restores
ruler_wrapper=(env --default-signal=INT,HUP)
for signal in TERM HUP INT; do
    dir=$(settings_dir "signal-$signal")
    start_ruler "$dir"
    drag_ruler
    kill -s "$signal" "$(ruler_process)"
    check "SIG$signal ends the program with status 0" ended_with 0
    check "SIG$signal saves the dragged place" cmp "$dir/Zumetra.ini" "$work/dragged.ini"
done

# A session bus that does not answer for 4 s holds Qt up: Qt 6.4's accessibility bridge waits on
# it just after the window maps (later Qt already before the first window). A SIGTERM in that
# time is still caught, and ends the program as exit does once Qt goes on.
silent_bus=$(built_helper silent_bus)
dir=$(settings_dir silent-bus)
coproc bus { exec "${as_user[@]}" "$silent_bus" "$work/runtime/silent-bus"; }
bus_pid=$bus_PID
pids+=("$bus_pid")
read -r -t 5 _ <&"${bus[0]}" || give_up "the silent bus did not listen within 5 s"
(sleep 4 && kill "$bus_pid") &
bus_end=$!
start_ruler "$dir" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/silent-bus"
kill -s TERM "$(ruler_process)"
wait "$bus_end"
check "a SIGTERM while Qt waits on a silent session bus ends with status 0" ended_with 0
check "...and saves the settings first" test -s "$dir/Zumetra.ini"

dir=$(settings_dir signal-unwritable)
printf 'bdType=tate\r\n' >"$dir/Zumetra.ini"
chmod 444 "$dir/Zumetra.ini"
chmod 555 "$dir"
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "a failed save at SIGTERM ends with status 1 at once, no box waiting" ended_with 1
check "a failed save at SIGTERM says why on standard error" log_says_why
ruler_wrapper=()

# --- The end of the X session: a session manager logs the ruler out, a save with shutdown
# and then "die", as a desktop's logout does. Nobody is there to answer a box. ---
# shellcheck disable=SC2046  # pkg-config's flags are words of their own
logout_manager=$(built_helper logout_manager $(pkg-config --cflags --libs sm ice))
in_session() {  # in_session DIR: the ruler started there as a client of a new session manager
    local address=""
    coproc manager { "${as_user[@]}" "$logout_manager" 2>>"$work/logout.log"; }
    # Bash forgets a coproc's process and pipes once it ends: copies of them stay.
    manager_pid=$manager_PID
    exec {from_manager}<&"${manager[0]}" {to_manager}>&"${manager[1]}"
    pids+=("$manager_pid")
    read -r -t 5 address <&"$from_manager" || give_up "the session manager gave no address within 5 s"
    start_ruler "$1" SESSION_MANAGER="$address"
}
log_out() { echo logout >&"$to_manager"; }
end_session() {
    kill "$manager_pid" 2>/dev/null
    wait "$manager_pid" 2>/dev/null
    exec {from_manager}<&- {to_manager}>&-
}
dir=$(settings_dir logout)
in_session "$dir"
drag_ruler
log_out
check "a logout ends the program with status 0" ended_with 0
check "a logout saves the dragged place" cmp "$dir/Zumetra.ini" "$work/dragged.ini"
check "the ruler answered the session manager's save" grep -q 'client saved' "$work/logout.log"
end_session

dir=$(settings_dir logout-unwritable)
printf 'bdType=tate\r\n' >"$dir/Zumetra.ini"
chmod 444 "$dir/Zumetra.ini"
chmod 555 "$dir"
log_from=$(($(wc -l <"$work/zumetra.log") + 1))
in_session "$dir"
log_out
check "a failed save at logout ends with status 1 at once, no box waiting" ended_with 1
check "a failed save at logout says why on standard error" log_says_why "$log_from"
end_session

# --- The display goes away: the X server ends, or xkill cuts the ruler off. ---
main_display=$DISPLAY main_xvfb=$XVFB_PID
lost_display() {  # lost_display NAME: the ruler dragged on a display of its own
    xvfb_start -screen 0 "${width}x${height}x24" -dpi 96
    wait_until 5 xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
    dir=$(settings_dir "$1")
    start_ruler "$dir"
    drag_ruler
}
lost_display display-gone
xvfb_stop
check "the X server gone: the program ends with status 0" ended_with 0
check "the X server gone: the dragged place is saved" cmp "$dir/Zumetra.ini" "$work/dragged.ini"
lost_display display-xkill
xkill -id "$ruler" >/dev/null
check "xkill: the program ends with status 0" ended_with 0
check "xkill: the dragged place is saved" cmp "$dir/Zumetra.ini" "$work/dragged.ini"
xvfb_stop
export DISPLAY=$main_display
XVFB_PID=$main_xvfb

# --- The saved file: durable, its mode kept, through a link, in place, huge. ---
exit_ruler() {  # by the menu, at the dragged place
    menu $((grab_x - 40)) $((grab_y - 20)) x
}

dir=$(settings_dir durable)
printf 'bdType=both\r\n' >"$dir/Zumetra.ini"
chmod 600 "$dir/Zumetra.ini"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir/Zumetra.ini"
# shellcheck disable=SC2054  # strace's list of calls
ruler_wrapper=(strace -qq -o "$dir/strace.log" -e trace=openat,write,pwrite64,fsync,close,rename)
start_ruler "$dir"
ruler_wrapper=()
drag_ruler
exit_ruler
check "the traced exit ends with status 0" ended_with 0
check "the exit writes the dragged place" cmp "$dir/Zumetra.ini" "$work/dragged.ini"
check "the file keeps its mode 600" test "$(stat -c %a "$dir/Zumetra.ini")" = 600
# Only the main thread, which saves, is traced, so that no other call splits its lines.
# A new file made exclusively, written and flushed, renamed over the old one, and the
# directory flushed after the rename.
durable_order() {
    awk '
        /openat\(.*Zumetra\.ini\.[0-9]+\.[0-9]+\.tmp".*O_EXCL.*= [0-9]+$/ { fd = $NF; tmp = 1; next }
        tmp && $0 ~ "write(64)?\\(" fd "," { wrote = 1 }
        tmp && $0 ~ "fsync\\(" fd "\\)" && wrote { synced = 1 }
        synced && /rename.*Zumetra\.ini\.[0-9]+\.[0-9]+\.tmp", .*"Zumetra\.ini"\) = 0/ { renamed = 1; next }
        renamed && /openat\(.*O_DIRECTORY.*= [0-9]+$/ { dirfd = $NF }
        renamed && dirfd != "" && $0 ~ "fsync\\(" dirfd "\\) *= 0$" { ok = 1 }
        END { exit ok ? 0 : 1 }' "$dir/strace.log"
}
check "the save is exclusive, written, flushed, renamed and its directory flushed" durable_order
check "no temporary file is left" no_temporary_left "$dir"

dir=$(settings_dir link)
as_user_dir "$dir/dotfiles"
printf 'bdType=tate\r\n' >"$dir/dotfiles/zumetra.ini"
chmod 640 "$dir/dotfiles/zumetra.ini"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir/dotfiles/zumetra.ini"
ln -s dotfiles/zumetra.ini "$dir/Zumetra.ini"
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "a save through a link ends with status 0" ended_with 0
check "the link stays a link to its target" test "$(readlink "$dir/Zumetra.ini")" = dotfiles/zumetra.ini
printf 'WindowX=0\r\nWindowY=0\r\nbdType=tate\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n' >"$work/tate.ini"
check "the link's target holds the saved settings, its mode 640 kept" \
    bash -c "cmp '$dir/dotfiles/zumetra.ini' '$work/tate.ini' && [[ \$(stat -c %a '$dir/dotfiles/zumetra.ini') == 640 ]]"
check "no temporary file is left beside the target" no_temporary_left "$dir"

# Only a regular file is replaced: a link to a FIFO is neither read (nor waited on) at the
# start nor replaced at the end, and the failed save says why.
dir=$(settings_dir link-to-fifo)
mkfifo "$dir/fifo"
ln -s fifo "$dir/Zumetra.ini"
[[ ${#runner[@]} -eq 0 ]] || chown -h "$user" "$dir/fifo" "$dir/Zumetra.ini"
log_from=$(($(wc -l <"$work/zumetra.log") + 1))
start_ruler "$dir"
check "a link to a FIFO starts the ruler without waiting on the FIFO" test -n "$ruler"
kill -s TERM "$(ruler_process)"
check "a save over a link to a FIFO ends with status 1" ended_with 1
check "a save over a link to a FIFO says why on standard error" log_says_why "$log_from"
check "the FIFO and the link to it are left as they were" \
    bash -c "[[ -p '$dir/fifo' && \$(readlink '$dir/Zumetra.ini') == fifo ]]"
check "no temporary file is left beside the FIFO" no_temporary_left "$dir"

# A file saved by an editor with a UTF-8 byte-order mark keeps its first line's value, and
# is saved without the mark; temporaries a killed save left go, one a running save holds
# stays.
dir=$(settings_dir byte-order-mark)
printf '\xEF\xBB\xBFWindowX=-600\r\nWindowY=-300\r\nbdType=both\r\n' >"$dir/Zumetra.ini"
printf 'left' >"$dir/Zumetra.ini.999999.1.tmp"
printf 'held' >"$dir/Zumetra.ini.999999.2.tmp"
printf 'other' >"$dir/Zumetra.ini.3.tmp"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir"/Zumetra.ini*
flock "$dir/Zumetra.ini.999999.2.tmp" sleep 60 &
holder=$!
pids+=("$holder")
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "a file with a byte-order mark ends with status 0" ended_with 0
check "the first line after the byte-order mark is read and the file saved without the mark" \
    cmp "$dir/Zumetra.ini" "$work/dragged.ini"
check "a killed save's temporary file is removed, a held one and another name are not" \
    bash -c "cd '$dir' && [[ \$(ls -A | tr '\n' ' ') == 'Zumetra.ini Zumetra.ini.3.tmp Zumetra.ini.999999.2.tmp ' ]]"
kill "$holder" 2>/dev/null

# A shared folder: no new file may be made in it, but the file may be written.
dir="$work/shared"
mkdir -p "$dir"
printf 'bdType=tate\r\nExtra=%s\r\n' "$(head -c 300 /dev/zero | tr '\0' x)" >"$dir/Zumetra.ini"
chmod 666 "$dir/Zumetra.ini"
chmod 555 "$dir"
inode=$(stat -c %i "$dir/Zumetra.ini")
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "in a directory that refuses new files the save ends with status 0" ended_with 0
check "the file is written over in place, whole" \
    bash -c "cmp '$dir/Zumetra.ini' '$work/tate.ini' && [[ \$(stat -c %i '$dir/Zumetra.ini') == $inode ]]"

# A settings file of 1 GiB (sparse: it costs no disk) starts the ruler like a small one.
dir=$(settings_dir huge)
printf 'bdType=tate\r\n' >"$dir/Zumetra.ini"
truncate -s 1G "$dir/Zumetra.ini"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir/Zumetra.ini"
started=$(date +%s%N)
start_ruler "$dir"
echo "     a 1 GiB settings file: window mapped after $((($(date +%s%N) - started) / 1000000)) ms" \
    "(and painted), $(awk '/VmHWM/ {print $2, $3}' "/proc/$(ruler_process)/status") at most in memory"
check "a 1 GiB settings file is read: vertical scale only" \
    shows huge pixels_are "$(px $((width * 15 - 700 - 750)))" $((origin_y + 5)) "$desk" $((origin_x + 5)) "$(px $((height * 15 - 700 - 750)))" 0,0,0
check "a 1 GiB settings file costs the ruler no more than 200 MB of memory" \
    test "$(awk '/VmHWM/ {print $2}' "/proc/$(ruler_process)/status")" -lt 200000
kill -s TERM "$(ruler_process)"
check "the huge file's exit ends with status 0" ended_with 0
check "the huge file is replaced by the six lines" cmp "$dir/Zumetra.ini" "$work/tate.ini"

# --- What may not be read or written is left as it was, and the end says why. ---
# A file the ruler cannot read at the start is not written over with the defaults.
dir=$(settings_dir unreadable)
printf 'bdType=tate\r\n' >"$dir/Zumetra.ini"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir/Zumetra.ini"
chmod 200 "$dir/Zumetra.ini"
log_from=$(($(wc -l <"$work/zumetra.log") + 1))
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "a file unreadable at the start: the end has status 1" ended_with 1
check "a file unreadable at the start: the end names the folder and says why" \
    bash -c "tail -n '+$log_from' '$work/zumetra.log' | grep -F 'フォルダー「$dir」' | grep -q '理由: 起動時に読み込めなかったため、上書きしません。アクセスが拒否されました。'"
check "a file unreadable at the start is left as it was" \
    bash -c "[[ \$(stat -c %a '$dir/Zumetra.ini') == 200 ]] && cmp -s '$dir/Zumetra.ini' <(printf 'bdType=tate\r\n')"

# A file its user made read-only, in a folder they may write: not replaced.
dir=$(settings_dir read-only)
printf 'bdType=tate\r\n' >"$dir/Zumetra.ini"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir/Zumetra.ini"
chmod 444 "$dir/Zumetra.ini"
log_from=$(($(wc -l <"$work/zumetra.log") + 1))
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "a read-only file in a writable folder: the save fails with status 1" ended_with 1
check "a read-only file's failed save says so in Japanese" \
    bash -c "tail -n '+$log_from' '$work/zumetra.log' | grep -q '理由: 読み取り専用です。'"
check "the read-only file is left as it was, and nothing beside it" \
    bash -c "cmp -s '$dir/Zumetra.ini' <(printf 'bdType=tate\r\n') && [[ \$(ls -A '$dir') == Zumetra.ini ]]"

# A FIFO named like a killed save's temporary, a writer waiting at its other end: a save looks
# at it but never opens it, which would release the writer and throw its data away.
dir=$(settings_dir planted-fifo)
mkfifo "$dir/Zumetra.ini.999999.1.tmp"
[[ ${#runner[@]} -eq 0 ]] || chown "$user" "$dir/Zumetra.ini.999999.1.tmp"
(printf 'data' >"$dir/Zumetra.ini.999999.1.tmp") &
writer=$!
pids+=("$writer")
start_ruler "$dir"
kill -s TERM "$(ruler_process)"
check "a FIFO named like a leftover temporary: the save ends with status 0" ended_with 0
check "the writer waiting on that FIFO is still waiting, the FIFO still there" \
    bash -c "kill -0 $writer && [[ -p '$dir/Zumetra.ini.999999.1.tmp' ]]"
kill "$writer" 2>/dev/null
