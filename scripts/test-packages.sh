#!/usr/bin/env bash
# Builds the packages and checks what a user gets from them.
#   Debian: the files, the control fields, the desktop entry, the AppStream metadata, the
#   icons against their source, `cmake --install` after building only the program; as root
#   also installed with apt-get, started on a virtual display, ended and purged again.
#   Windows: the zip, the executable in it (stripped, small, its version, nothing newer than
#   Windows 7 imported, its manifest, the sizes of its icon) and its guide.
# Usage: scripts/test-packages.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build, build-win)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
build_win=$(realpath -m "${2:-$root/build-win}")
# shellcheck source=tests/e2e/checks.sh
source "$root/tests/e2e/checks.sh"

"$root/scripts/deps.sh" build qt e2e windows package || exit 1
work=$(mktemp -d /tmp/zumetra-packages.XXXXXX)
trap 'rm -rf "$work"' EXIT
not() { ! "$@"; }

# --- The Debian package ---
cmake -S "$root" -B "$build" -G Ninja >/dev/null && cmake --build "$build" --target package \
    >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/zumetra_${version}_amd64.deb
check "the Debian package is $(basename "$deb")" test -f "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "its name and version" test "$(field Package) $(field Version)" == "zumetra $version"
depends_on() {
    local depends
    depends=$(field Depends)
    for package in "$@"; do [[ ", $depends," == *", $package"[\ ,]* ]] || return 1; done
}
check "its dependencies: the libraries of the binary, the Japanese font and Qt's Japanese texts" \
    depends_on libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1 libfontconfig1 libfreetype6 \
    fonts-ipafont-gothic qt6-translations-l10n

metainfo=usr/share/metainfo/org.example.zumetra.metainfo.xml
icons=usr/share/icons/hicolor
sizes=(16 24 32 48 64 128 256)
{
    echo usr/bin/zumetra
    echo usr/share/applications/zumetra.desktop
    echo "$metainfo"
    for size in "${sizes[@]}"; do echo "$icons/${size}x$size/apps/zumetra.png"; done
    echo "$icons/scalable/apps/zumetra.svg"
} | sort >"$work/expected-files"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort >"$work/files"
check "it holds the program, its desktop entry, metainfo and icons, and nothing else" \
    diff -u "$work/expected-files" "$work/files"

# Building just the program, as scripts/run.sh does, leaves all that `cmake --install` needs.
install_after_program_only() {
    rm -rf "$build/packaging/icons" &&
        cmake --build "$build" --target zumetra >"$work/program.log" 2>&1 &&
        cmake --install "$build" --prefix "$work/prefix" --strip >"$work/install.log" 2>&1 ||
        { cat "$work/program.log" "$work/install.log"; return 1; }
    (cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort) | sed 's|^share/|usr/share/|; s|^bin/|usr/bin/|' |
        diff -u "$work/expected-files" -
}
check "cmake --install after building only the program installs all the package holds" \
    install_after_program_only

tree=$work/deb
dpkg-deb -x "$deb" "$tree"
check "/usr/bin/zumetra is stripped" \
    not bash -c "readelf -S '$tree/usr/bin/zumetra' | grep -qE '\\.symtab|\\.debug_'"
check "the desktop entry is valid" desktop-file-validate "$tree/usr/share/applications/zumetra.desktop"
check "the AppStream metadata is valid" appstreamcli validate --no-net "$tree/$metainfo"
check "the AppStream release is the package's version" \
    grep -q "<release version=\"$version\"" "$tree/$metainfo"
screenshot_size=$(identify -format '%w %h' "$root/docs/linux-ruler.png")
check "the AppStream screenshot is docs/linux-ruler.png at its size" grep -qE \
    "<image type=\"source\" width=\"${screenshot_size% *}\" height=\"${screenshot_size#* }\">[^<]*/linux-ruler.png</image>" \
    "$tree/$metainfo"

icon_sizes_right() {
    for size in "${sizes[@]}"; do
        [[ $(identify -format '%wx%h' "$tree/$icons/${size}x$size/apps/zumetra.png") == "${size}x$size" ]] || return 1
    done
}
check "every icon has its size" icon_sizes_right
same_pixels() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
check "the 32-pixel icon is the XPM source, pixel for pixel" \
    same_pixels "$root/resources/zumetra.xpm" "$tree/$icons/32x32/apps/zumetra.png"
svg_matches() {  # the scalable icon drawn at SIZE is that size's PNG
    rsvg-convert -w "$1" -h "$1" "$tree/$icons/scalable/apps/zumetra.svg" -o "$work/svg$1.png" &&
        same_pixels "$work/svg$1.png" "$tree/$icons/${1}x$1/apps/zumetra.png"
}
scalable_matches() { svg_matches 32 && svg_matches 256; }
check "the scalable icon drawn at 32 and 256 pixels is the PNG of that size" scalable_matches

# Installed for real, as on a user's machine: only as root, and one run at a time, since the
# package is the machine's.
installed_ruler_runs() {
    source "$root/tests/e2e/xvfb.sh"
    xvfb_start -screen 0 1024x768x24 -dpi 96 || return 1
    local dir=$work/run status=0
    mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
    (cd "$dir" && exec env HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" /usr/bin/zumetra) \
        >"$work/zumetra.log" 2>&1 &
    local pid=$!
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --class zumetra | head -1)
    sleep 0.5
    import -window root "$work/installed.png"
    # Every file the running program mapped belongs to a package apt installs with it, or to
    # an essential one every system has. Qt's xcb plugin loads libXcursor (and with it
    # libXrender) only when it is there, for cursor themes.
    {
        apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
            --no-replaces --no-enhances zumetra | grep -v '^ '
        dpkg-query -W -f='${Package} ${Essential}\n' | sed -n 's/ yes$//p'
    } | sort -u >"$work/closure"
    awk '$6 ~ /^\/(usr|lib|etc)\// {print $6}' "/proc/$pid/maps" |
        grep -vE '/lib(Xcursor|Xrender)\.so' | sort -u >"$work/mapped"
    : >"$work/strays"
    while read -r file; do
        owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "${file#/usr}" 2>/dev/null)
        owner=${owner%%:*}
        grep -qx "$owner" "$work/closure" || echo "$file (${owner:-no package})" >>"$work/strays"
    done <"$work/mapped"
    # Ended as a user ends it: 終了 from its menu, which saves the settings.
    xdotool mousemove 985 726 click 3 sleep 0.5 key x
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null
    wait "$pid" || status=$?
    xvfb_stop
    [[ -n $window ]] || { echo "no window; its output:"; cat "$work/zumetra.log"; return 1; }
    # The orange square on the origin, 700 twips in from the bottom-right corner.
    [[ $(convert "$work/installed.png" -crop 1x1+987+726 -depth 8 rgb:- | od -An -tu1 | xargs) == "255 128 0" ]] ||
        { echo "no orange square at the origin"; return 1; }
    [[ ! -s $work/strays ]] || { echo "mapped but not in the dependencies:"; cat "$work/strays"; return 1; }
    [[ $status -eq 0 && -f $dir/Zumetra.ini ]] || { echo "exit status $status; no saved settings?"; return 1; }
    [[ $(wc -l <"$work/mapped") -gt 20 ]]
}
install_check() {
    if dpkg-query -W -f='${Status}' zumetra 2>/dev/null | grep -q "install ok installed"; then
        echo "skip installing: a zumetra package is installed already"
        return 0
    fi
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q "$deb" \
        >"$work/install.log" 2>&1 || { cat "$work/install.log"; return 1; }
    installed_ruler_runs
    local runs=$?
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -q zumetra \
        >>"$work/install.log" 2>&1 || { cat "$work/install.log"; return 1; }
    [[ $runs -eq 0 && ! -e /usr/bin/zumetra ]]
}
if [[ $(id -u) -eq 0 ]]; then
    exec 9>/var/lock/zumetra-package-test.lock
    flock 9
    check "apt-get installs it, /usr/bin/zumetra shows the ruler on a display and saves, purge removes it" \
        install_check
    flock -u 9
else
    echo "skip installing: not root"
fi

# --- The Windows zip ---
"$root/scripts/build-windows.sh" "$build_win" >"$work/windows.log" 2>&1 &&
    cmake --build "$build_win" --target package >>"$work/windows.log" 2>&1 ||
    { cat "$work/windows.log"; exit 1; }
zip=$build_win/zumetra-${version}-windows.zip
check "the Windows package is $(basename "$zip")" test -f "$zip"
folder=zumetra-${version}-windows
check "it holds zumetra.exe and README.txt in one folder" test \
    "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" == "$folder/README.txt $folder/zumetra.exe "
unzip -q "$zip" -d "$work/zip"
exe=$work/zip/$folder/zumetra.exe
check "the zip is at most 1.5 MB" test "$(stat -c %s "$zip")" -le 1500000
check "zumetra.exe is at most 1.5 MB" test "$(stat -c %s "$exe")" -le 1500000
check "zumetra.exe has no debug sections or symbols" \
    not bash -c "x86_64-w64-mingw32-objdump -h '$exe' | grep -qE 'debug|\\.symtab'"
x86_64-w64-mingw32-objdump -p "$exe" >"$work/imports"
check "zumetra.exe needs no DLL beyond Windows' own" test \
    "$(sed -n 's/^\tDLL Name: //p' "$work/imports" | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')" \
    == "gdi32.dll kernel32.dll msvcrt.dll user32.dll "
# The manifest promises Windows 7: nothing that came later may be imported directly.
check "zumetra.exe imports nothing newer than Windows 7" not grep -qE \
    '\b(GetDpiFor(Window|System|Monitor)|(SetThread|SetProcess|GetThread|GetWindow)DpiAwarenessContext|SetProcessDpiAwareness|AdjustWindowRectExForDpi|GetSystemMetricsForDpi|SystemParametersInfoForDpi|EnableNonClientDpiScaling|GetSystemTimePreciseAsFileTime)\b' \
    "$work/imports"
strings -el -n 3 "$exe" >"$work/exe-texts"
check "its version resource is $version" bash -c \
    "grep -A1 -xE 'FileVersion|ProductVersion' '$work/exe-texts' | grep -cx '$version' | grep -qx 2"
supported_os() {
    for id in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
        1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        grep -q "<supportedOS Id=\"{$id}\"/>" "$exe" || return 1
    done
}
check "its manifest lists Windows 7, 8, 8.1 and 10/11" supported_os
wrestool -x -t 14 "$exe" >"$work/exe.ico"
check "its icon holds 16, 24, 32, 48 and 256 pixels" test \
    "$(identify -format '%wx%h ' "$work/exe.ico")" == "16x16 24x24 32x32 48x48 256x256 "
guide=$work/zip/$folder/README.txt
check "README.txt is UTF-8 with a byte-order mark and Windows line ends" bash -c \
    "[[ \$(head -c 3 '$guide' | od -An -tx1) == ' ef bb bf' ]] && iconv -f UTF-8 -t UTF-8 '$guide' >/dev/null && ! grep -qv \$'\\r\$' '$guide'"
check "README.txt says how to use it, in Japanese and English" bash -c \
    "grep -q '使い方' '$guide' && grep -q 'How to use' '$guide' && grep -q 'Zumetra $version' '$guide'"

checks_summary
