#!/usr/bin/env bash
# The built program's command line, as a shell meets it: each answer's exit status and stream,
# a help or version that cannot be written, a wrong argument's bytes, and the one line that
# says why no display can be reached. Needs no display.
# Usage: tests/qt/command_line_e2e.sh BINARY
set -uo pipefail
binary=$1
# shellcheck source=tests/e2e/checks.sh
source "$(dirname "$0")/../e2e/checks.sh"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

run() {  # run COMMAND...: its status in $status, its streams in $out and $err
    "$@" >"$out" 2>"$err"
    status=$?
}
said() {  # said STATUS STDOUT_START STDERR_LINE: stdout begins so, stderr is that one line
    [[ $status -eq $1 && $(head -c ${#2} "$out") == "$2" && $(cat "$err") == "$3" ]]
}
one_line_on_stderr() {  # one_line_on_stderr STATUS: that status, nothing else but one line
    [[ $status -eq $1 && $(wc -l <"$err") -eq 1 ]]
}

run "$binary" --help
check "--help prints the usage, status 0" said 0 "Usage: zumetra [--help | --version]" ""
run "$binary" -v
check "-v prints the version, status 0" said 0 "zumetra " ""
run "$binary" --bogus
check "an unknown argument is status 2, one line on stderr, nothing on stdout" \
    said 2 "" 'zumetra: unknown argument "--bogus" (zumetra --help shows the usage)'
run "$binary" $'\xff\x9b[2J'
check "a wrong argument's high bytes are shown escaped" \
    said 2 "" 'zumetra: unknown argument "\xFF\x9B[2J" (zumetra --help shows the usage)'

for argument in --help --version; do
    "$binary" "$argument" >/dev/full 2>"$err"
    status=$?
    check "$argument to a full disk is status 1 with one line" one_line_on_stderr 1
    "$binary" "$argument" >&- 2>"$err"
    status=$?
    check "$argument to a closed stdout is status 1 with one line" one_line_on_stderr 1
done

no_display=(env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE)
run "${no_display[@]}" -u DISPLAY "$binary"
check "no DISPLAY is status 1 and said so" said 1 "" "zumetra: no X display: DISPLAY is not set"
run "${no_display[@]}" DISPLAY= "$binary"
check "an empty DISPLAY is status 1 and said so" said 1 "" "zumetra: no X display: DISPLAY is empty"

checks_summary
