# shellcheck shell=bash disable=SC2154  # variables shared with wine_e2e.sh
# Sourced by wine_e2e.sh, whose helpers it uses: the Windows program keeps what the user set
# when another program holds Zumetra.ini for a moment, and when the session ends, without a
# box holding the shutdown up when the save fails; a hidden file stays hidden, a read-only one
# fails at once.

hold_file=$work/hold_file.exe
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -municode -static -o "$hold_file" "$here/hold_file.cpp" ||
  give_up "tests/e2e/hold_file.cpp did not build"
first_run=$'WindowX=0\r\nWindowY=0\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\nbdSize=1\r\n'
home_x=$(($(px "$origin_x") + 5))
home_y=$(($(px "$origin_y") + 3))
holds() {  # holds TEXT: Zumetra.ini is exactly that
  [[ "$(od -c "$run/Zumetra.ini")" == "$(printf '%s' "$1" | od -c)" ]]
}
ended_with() {  # ended_with STATUS: the program ended by itself with that status
  wait_exit && [[ $(cat "$run/exit-status") == "$1" ]]
}
ended_failing() { wait_exit && [[ $(cat "$run/exit-status") != 0 ]]; }
menu_shows() {  # the context menu is mapped beside the ruler's window
  (($(xdotool search --onlyvisible --class '^zumetra\.exe$' 2>/dev/null | wc -l) > 1))
}
exit_by_menu() {  # the exit command, from the menu opened on the origin square
  xdotool mousemove "$home_x" "$home_y" click 3
  wait_until 5 menu_shows
  xdotool key x
}
launch_logged() {  # launch, keeping what the program says on standard error
  rm -f "$run/exit-status"
  (cd "$run" && wine_run "$exe" >/dev/null 2>"$work/stderr.txt"; echo $? >"$run/exit-status") &
}

# --- A scanner holds the file for a second and a half while the exit command saves ---
rm -rf "$run/Zumetra.ini"
printf 'bdType=both\r\n' >"$run/Zumetra.ini"
launch
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
(cd "$run" && wine_run "$hold_file" Zumetra.ini 1500 >"$work/held.txt" 2>&1) &
check "another program holds Zumetra.ini" wait_until 10 grep -q held "$work/held.txt" 2>/dev/null
exit_by_menu
check "exit while the file is held ends with status 0" ended_with 0
check "the held file gets the settings once it is free" holds "$first_run"

# --- A hidden Zumetra.ini stays hidden; a read-only one fails at once, untouched --------
rm -rf "$run/Zumetra.ini"
printf 'bdType=both\r\n' >"$run/Zumetra.ini"
(cd "$run" && wine_run attrib +h Zumetra.ini >/dev/null 2>&1)
launch
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
exit_by_menu
check "exit over a hidden file ends with status 0" ended_with 0
check "the hidden file gets the settings" holds "$first_run"
check "the file is still hidden" \
  bash -c "cd '$run' && wine attrib Zumetra.ini 2>/dev/null | grep -q '^ *A* *H'"
(cd "$run" && wine_run attrib -h Zumetra.ini >/dev/null 2>&1)

printf 'bdType=tate\r\n' >"$run/Zumetra.ini"
(cd "$run" && wine_run attrib +r Zumetra.ini >/dev/null 2>&1)
launch_logged
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
started=$(date +%s%N)
wine_run wineboot --end-session
check "a read-only file fails the save" ended_failing
# Before, access denied was taken for a file held for a moment and retried for 3 s.
check "a read-only file fails at once, without 3 s of retries" \
  test $((($(date +%s%N) - started) / 1000000)) -lt 3000
check "a read-only file's failed save says why" \
  grep -q '「Zumetra.ini」を保存できませんでした。理由: .' "$work/stderr.txt"
check "the read-only file is left as it was" holds $'bdType=tate\r\n'
check "the read-only file's reason is in Japanese and names the folder, not a bare number" \
  bash -c "grep '理由: 読み取り専用です。' '$work/stderr.txt' | grep -q 'フォルダー「.*」の' && ! grep -q 'error [0-9]' '$work/stderr.txt'"
(cd "$run" && wine_run attrib -r Zumetra.ini >/dev/null 2>&1)

# --- The session ends: the settings are saved, a failure holds nothing up ---------------
rm -rf "$run/Zumetra.ini"
launch
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
wine_run wineboot --end-session
check "at the end of the session the program ends with status 0" ended_with 0
check "at the end of the session the settings are saved" holds "$first_run"

rm -rf "$run/Zumetra.ini"
mkdir "$run/Zumetra.ini"  # nothing can be renamed over a directory
launch_logged
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
wine_run wineboot --end-session
check "no message box waits for an answer at the end of the session" \
  bash -c "! xdotool search --onlyvisible --name '^Zumetra ver1.0$'"
check "a failed save at the end of the session ends with a non-zero status" ended_failing
check "a failed save at the end of the session says why on standard error" \
  grep -q '「Zumetra.ini」を保存できませんでした。理由: .' "$work/stderr.txt"
rm -rf "$run/Zumetra.ini"

# --- Held at the start, the file is read once it is free, not taken for none ---------------
rm -rf "$run/Zumetra.ini"
printf 'bdType=tate\r\n' >"$run/Zumetra.ini"
rm -f "$work/held.txt"
(cd "$run" && wine_run "$hold_file" Zumetra.ini 2500 >"$work/held.txt" 2>&1) &
for _ in $(seq 100); do grep -q held "$work/held.txt" 2>/dev/null && break; sleep 0.1; done
check "another program holds Zumetra.ini as the ruler starts" grep -q held "$work/held.txt"
launch
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
wine_run wineboot --end-session
check "a file held at the start: the program ends with status 0" ended_with 0
check "a file held at the start is read once it is free, and its settings saved" \
  holds "${first_run/bdType=both/bdType=tate}"

# --- Held longer than a save waits: a failure, and nothing left beside the file ---------
printf 'bdType=tate\r\n' >"$run/Zumetra.ini"
rm -f "$work/held.txt"
launch_logged
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
(cd "$run" && wine_run "$hold_file" Zumetra.ini 6000 >"$work/held.txt" 2>&1) &
holder=$!
for _ in $(seq 100); do grep -q held "$work/held.txt" 2>/dev/null && break; sleep 0.1; done
wine_run wineboot --end-session
check "a file held past the save's wait fails the save" ended_failing
check "the failed save says in Japanese that another program holds the file" \
  grep -q '理由: ほかのプログラムが使用しています。' "$work/stderr.txt"
check "the held file is left as it was" holds $'bdType=tate\r\n'
# Wine's ReplaceFileW made an empty rf*.tmp beside the file on each attempt.
check "nothing is left beside the held file" \
  bash -c "[[ -z \$(find '$run' -maxdepth 1 \\( -name '*.tmp' -o -name 'rf*' \\)) ]]"
wait "$holder" 2>/dev/null

# --- A Unix link named like a killed save's temporary, to a file outside the folder: Wine
# follows it even when asked for the link itself, and deleting by name took its target -----
rm -rf "$run/Zumetra.ini"
mkdir -p "$work/outside"
printf 'kept' >"$work/outside/kept.ini"
ln -s "$work/outside/kept.ini" "$run/Zumetra.ini.4000000.1.tmp"
launch
wait_pixel "$home_x" "$home_y" "$orange" >/dev/null
wine_run wineboot --end-session
check "a planted link beside the file: the save ends with status 0" ended_with 0
check "the planted link's target outside the folder is left whole" \
  bash -c "[[ \$(cat '$work/outside/kept.ini') == kept ]]"
rm -f "$run/Zumetra.ini.4000000.1.tmp" "$run/Zumetra.ini"
