#!/usr/bin/env bash
# Builds the packages and checks what a user gets from them.
#   Debian: the files, the control fields, lintian, the desktop entry, the AppStream metadata
#   (also with the links, screenshot and maintainer a publisher sets), the icons against their
#   sources, the licence, the manual pages, the command line, `cmake --install` after building
#   only the program; as root also deps.sh for a user who may not install, and the package
#   installed with apt-get, started on a virtual display, ended and purged again.
#   Windows: the zip, its licence and notices, the executable in it (stripped, small, its
#   version and copyright, nothing newer than Windows 7 imported, its manifest, the sizes of
#   its icon) and its guide.
# Usage: scripts/test-packages.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build, build-win)
# shellcheck disable=SC2015  # "A && B || report" reports a failure of either, as meant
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
appstream_id=$(sed -n 's/^ZUMETRA_APPSTREAM_ID:STRING=//p' "$build/CMakeCache.txt")
deb=$build/zumetra_${version}_amd64.deb
check "the Debian package is $(basename "$deb")" test -f "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "its name and version" test "$(field Package) $(field Version)" == "zumetra $version"
depends_on() {
    local depends
    depends=$(field Depends)
    for package in "$@"; do [[ ", $depends," == *", $package"[\ ,]* ]] || return 1; done
}
# The packages of the libraries the program links, as this release names them (Qt's are
# libqt6core6 on Debian 12, libqt6core6t64 on Debian 13): whoever holds the file the dynamic
# linker would load.
linked_packages() {
    local soname file owner
    for soname in $(readelf -d "$build/qt/zumetra" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
        file=$(/sbin/ldconfig -p | awk -v soname="$soname" '$1 == soname && /x86-64/ {print $NF; exit}')
        [[ -n $file ]] && owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "${file#/usr}" 2>/dev/null ||
            dpkg -S "/usr$file" 2>/dev/null) || { echo "no package holds $soname"; return 1; }
        echo "${owner%%:*}"
    done
}
depends_on_linked() {
    local linked
    linked=$(linked_packages) || { echo "$linked"; return 1; }
    linked=$(sort -u <<<"$linked" | xargs)
    [[ " $linked " == *" libc6 "* && " $linked " == *" libqt6core6"* ]] || { echo "linked: $linked"; return 1; }
    # shellcheck disable=SC2086  # one package a word
    depends_on $linked fonts-ipafont-gothic qt6-translations-l10n ||
        { echo "linked: $linked; Depends: $(field Depends)"; return 1; }
}
check "its dependencies: the packages of the libraries it links, the Japanese font and Qt's Japanese texts" \
    depends_on_linked

metainfo=usr/share/metainfo/$appstream_id.metainfo.xml
icons=usr/share/icons/hicolor
sizes=(16 24 32 48 64 128 256)
{
    echo usr/bin/zumetra
    echo usr/share/applications/zumetra.desktop
    echo "$metainfo"
    for size in "${sizes[@]}"; do echo "$icons/${size}x$size/apps/zumetra.png"; done
    echo "$icons/scalable/apps/zumetra.svg"
    echo usr/share/doc/zumetra/copyright
    echo usr/share/doc/zumetra/changelog.gz
    echo usr/share/man/man1/zumetra.1.gz
    echo usr/share/man/ja/man1/zumetra.1.gz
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
# Its AppStream metadata is validated on its own below, more strictly, by the same validator.
lintian_silent() {  # lintian_silent DEB: not even an informational or pedantic tag
    lintian --pedantic -I "$1" >"$work/lintian.txt" 2>&1
    grep -v -e '^running with root privileges' -e ': appstream-metadata-validation-failed ' \
        "$work/lintian.txt" >"$work/lintian-tags.txt"
    [[ ! -s $work/lintian-tags.txt ]] || { cat "$work/lintian-tags.txt"; return 1; }
}
check "lintian --pedantic finds nothing in it" lintian_silent "$deb"
check "the desktop entry has an English and a Japanese generic name" bash -c \
    "grep -qx 'GenericName=Screen Ruler' '$tree/usr/share/applications/zumetra.desktop' &&
     grep -qx 'GenericName\[ja\]=スクリーンルーラー' '$tree/usr/share/applications/zumetra.desktop'"
# A homepage is a publisher's to give: without one, appstream 1.0 (Debian 13) warns that it is
# missing, and that warning is all it may find. With one it finds nothing (see below).
appstream_valid() {
    appstreamcli validate-tree --pedantic --no-net "$tree" >"$work/appstream.txt" 2>&1 && return 0
    cat "$work/appstream.txt"
    [[ -z $(field Homepage) ]] && grep -qE '^ *W: .*: url-homepage-missing$' "$work/appstream.txt" &&
        ! grep -E '^ *[EW]: ' "$work/appstream.txt" | grep -qv ': url-homepage-missing$'
}
check "the AppStream metadata is valid, but for the homepage that only a publisher can give" appstream_valid
check "the AppStream release is the package's version" \
    grep -q "<release version=\"$version\"" "$tree/$metainfo"
check "the AppStream metadata names the MIT licence" grep -q "<project_license>MIT</project_license>" "$tree/$metainfo"
# Nothing made up reaches a user: without a publisher's settings there is no link, no
# screenshot and no address that could lead anywhere.
no_placeholder() {
    ! grep -q -e '<url' -e '<screenshot' "$tree/$metainfo" &&
        [[ -z $(field Homepage) && $(field Maintainer) == "The Zumetra developers <nobody@zumetra.invalid>" ]] &&
        ! grep -rqi 'example\.' "$tree" && ! grep -rqi 'example\.' "$work/control"
}
dpkg-deb -e "$deb" "$work/control"
check "by default no link, screenshot or maintainer address is made up" no_placeholder
# A publisher's settings: the links and the screenshot in the metadata, the homepage and the
# maintainer in the package's fields; only configured, not built.
published_settings() {
    local published=$work/published screenshot='https://zumetra.test/shots/linux-ruler.png?a=1&b=2'
    cmake -S "$root" -B "$published" -G Ninja -DBUILD_TESTING=OFF \
        -DZUMETRA_HOMEPAGE=https://zumetra.test/ -DZUMETRA_BUG_TRACKER=https://zumetra.test/bugs \
        -DZUMETRA_SCREENSHOT_URL="$screenshot" -DZUMETRA_MAINTAINER="Ann Example <ann@zumetra.test>" \
        -DZUMETRA_APPSTREAM_ID=test.zumetra.ruler >"$work/published.log" 2>&1 ||
        { cat "$work/published.log"; return 1; }
    local size published_metainfo=$published/packaging/test.zumetra.ruler.metainfo.xml
    size=$(identify -format '%w %h' "$root/docs/linux-ruler.png")
    appstreamcli validate --pedantic --no-net "$published_metainfo" &&
        grep -q '<url type="homepage">https://zumetra.test/</url>' "$published_metainfo" &&
        grep -q '<url type="bugtracker">https://zumetra.test/bugs</url>' "$published_metainfo" &&
        grep -qF "<image type=\"source\" width=\"${size% *}\" height=\"${size#* }\">${screenshot//&/&amp;}</image>" \
            "$published_metainfo" &&
        grep -qF 'set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zumetra.test/")' "$published/CPackConfig.cmake" &&
        grep -qF 'set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ann Example <ann@zumetra.test>")' "$published/CPackConfig.cmake" &&
        grep -q '^ -- Ann Example <ann@zumetra.test>  ' "$published/packaging/changelog"
}
check "a publisher's homepage, bug tracker, screenshot (at docs/linux-ruler.png's size) and maintainer are in the metadata and the package" \
    published_settings

# The licence, and the manual pages in both languages.
licence_in_package() {
    local copyright=$tree/usr/share/doc/zumetra/copyright
    head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
        grep -qx 'Copyright: 2026 The Zumetra developers' "$copyright" && grep -qx 'License: Expat' "$copyright" &&
        grep -q 'LGPL-3' "$copyright" && grep -qx 'MIT License' "$root/LICENSE"
}
check "the copyright file is machine-readable: MIT (Expat) for Zumetra, LGPL-3 for the Qt it links" \
    licence_in_package
manual_says() {  # manual_says PAGE TEXT...: the page renders without a warning and holds each text
    local page=$1 text
    shift
    LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$page" >"$work/manual.txt" 2>"$work/manual.err" &&
        { [[ $page == */ja/* ]] || [[ ! -s $work/manual.err ]]; } || { cat "$work/manual.err"; return 1; }
    for text in "$@"; do grep -qF -- "$text" "$work/manual.txt" || { echo "no \"$text\""; return 1; }; done
}
check "the manual page says where Zumetra.ini is kept, the options and the keys" manual_says \
    "$tree/usr/share/man/man1/zumetra.1.gz" "Zumetra.ini in the current directory" "--help" "--version" \
    "Shift+F10" "Zumetra $version"
check "the Japanese manual page says the same" manual_says "$tree/usr/share/man/ja/man1/zumetra.1.gz" \
    "カレントディレクトリ" "Zumetra.ini" "--help" "Shift+F10" "Zumetra $version"

# What the manual pages and the metadata claim, against the program: the only file they list
# is Zumetra.ini and the program touches no other (under strace), and its window is no bigger
# than the ruler.
files_listed() {  # files_listed PAGE SECTION: the entries of the page's section SECTION
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$1" 2>/dev/null |
        awk -v section="$2" '$0 == section {f = 1; next} /^[^ ]/ {f = 0} f && /^       [^ ]/ {print $1}'
}
claimed_window() {  # what the pages and the metadata say of the window
    grep -q 'no bigger than the ruler it draws' "$tree/$metainfo" &&
        grep -q '描く定規より大きくなく' "$tree/$metainfo" &&
        manual_says "$tree/usr/share/man/man1/zumetra.1.gz" "window is no bigger than the ruler it draws" &&
        manual_says "$tree/usr/share/man/ja/man1/zumetra.1.gz" "ウィンドウは描く定規より大きくなく"
}
# The packaged program on a virtual display of its own, in an empty home and folder, ended
# from its menu: its window's box, and every file it opened for writing, made or removed.
packaged_ruler_keeps_claims() {
    source "$root/tests/e2e/xvfb.sh"
    xvfb_start -screen 0 1024x768x24 -dpi 96 || return 1
    local dir=$work/claims
    rm -rf "$dir" && mkdir -p "$dir/home" "$dir/cwd" "$dir/runtime" "$dir/strace" && chmod 700 "$dir/runtime"
    (cd "$dir/cwd" && exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
        HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" strace -ff -qq -o "$dir/strace/trace" \
        -e trace=openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat "$tree/usr/bin/zumetra") \
        >"$work/claims.log" 2>&1 &
    local pid=$! window geometry=""
    window=$(timeout 10 xdotool search --sync --onlyvisible --class zumetra | head -1)
    [[ -z $window ]] || geometry=$(xdotool getwindowgeometry --shell "$window")
    xdotool mousemove 985 726 click 3 sleep 0.5 key x
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null
    wait "$pid"
    xvfb_stop
    [[ -n $geometry ]] || { echo "no window; its output:"; cat "$work/claims.log"; return 1; }
    local X Y WIDTH HEIGHT
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$' <<<"$geometry")"
    # Smaller than the screen, and holding the origin square 700 twips in from its corner.
    ((WIDTH < 1024 && HEIGHT < 768 && X <= 985 && 985 < X + WIDTH && Y <= 726 && 726 < Y + HEIGHT)) ||
        { echo "window ${WIDTH}x$HEIGHT at $X,$Y on a 1024x768 screen"; return 1; }
    [[ $(cd "$dir" && find home cwd -mindepth 1) == cwd/Zumetra.ini ]] ||
        { echo "files left:"; (cd "$dir" && find home cwd -mindepth 1); return 1; }
    ! cat "$dir"/strace/trace.* | grep -E 'O_WRONLY|O_RDWR|O_CREAT|creat\(|mkdir|rename|unlink' | grep -v '= -1 E' |
        grep -vE '"(/dev/[^"]*|([^"]*/)?Zumetra\.ini[^"/]*)"' || { echo "written, made or removed besides Zumetra.ini"; return 1; }
}
check "the manual page lists Zumetra.ini under FILES and nothing else" \
    test "$(files_listed "$tree/usr/share/man/man1/zumetra.1.gz" FILES | tr '\n' ' ')" == "Zumetra.ini "
check "the Japanese manual page lists Zumetra.ini under ファイル and nothing else" \
    test "$(files_listed "$tree/usr/share/man/ja/man1/zumetra.1.gz" ファイル | tr '\n' ' ')" == "Zumetra.ini "
check "the manual pages and the metadata say the window is no bigger than the ruler" claimed_window
check "the packaged program's window is smaller than the screen and holds the ruler, and it writes no file but Zumetra.ini" \
    packaged_ruler_keeps_claims

# The command line answers without a display and touches no file: HOME, the cache and the
# current directory stay empty.
answers() {  # answers STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENT...
    local status=$1 out=$2 err=$3 got=0 dir=$work/answers
    shift 3
    rm -rf "$dir" && mkdir -p "$dir/home" "$dir/cwd"
    (cd "$dir/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$dir/home" XDG_CACHE_HOME="$dir/home/cache" \
        "$tree/usr/bin/zumetra" "$@") >"$work/answer.out" 2>"$work/answer.err" || got=$?
    [[ $got -eq $status ]] || { echo "status $got"; cat "$work/answer.err"; return 1; }
    [[ -z $(find "$dir/home" "$dir/cwd" -mindepth 1) ]] || { echo "files made:"; find "$dir"; return 1; }
    if [[ -z $out ]]; then [[ ! -s $work/answer.out ]]; else grep -qE -- "$out" "$work/answer.out"; fi &&
        if [[ -z $err ]]; then [[ ! -s $work/answer.err ]]; else
            [[ $(wc -l <"$work/answer.err") -eq 1 ]] && grep -qE -- "$err" "$work/answer.err"; fi ||
        { echo "output:"; cat "$work/answer.out" "$work/answer.err"; return 1; }
}
for option in --help -h; do
    check "zumetra $option prints the usage, where Zumetra.ini is kept and the keys, and exits 0" \
        answers 0 'Zumetra.ini in the current directory' '' "$option"
done
for option in --version -v; do
    check "zumetra $option prints \"zumetra $version\" and exits 0" answers 0 "^zumetra $version\$" '' "$option"
done
check "zumetra --display :0 names --display in one line and exits 2" \
    answers 2 '' 'unknown argument "--display"' --display :0

icon_sizes_right() {
    for size in "${sizes[@]}"; do
        [[ $(identify -format '%wx%h' "$tree/$icons/${size}x$size/apps/zumetra.png") == "${size}x$size" ]] || return 1
    done
}
check "every icon has its size" icon_sizes_right
same_pixels() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
pixel_sources_match() {
    same_pixels "$root/resources/zumetra-16.xpm" "$tree/$icons/16x16/apps/zumetra.png" &&
        same_pixels "$root/resources/zumetra-24.xpm" "$tree/$icons/24x24/apps/zumetra.png" &&
        same_pixels "$root/resources/zumetra.xpm" "$tree/$icons/32x32/apps/zumetra.png"
}
check "the 16, 24 and 32-pixel icons are their XPM sources, pixel for pixel" pixel_sources_match
# From 48 pixels up each icon is the drawing rendered at its size, in the theme and in the .exe.
rendered_from_svg() {  # rendered_from_svg SIZE PNG
    rsvg-convert -w "$1" -h "$1" -o "$work/rendered-$1.png" "$root/resources/zumetra.svg" &&
        same_pixels "$work/rendered-$1.png" "$2" || { echo "the $1-pixel icon is not the rendered drawing"; return 1; }
}
theme_icons_rendered() {
    for size in 48 64 128 256; do rendered_from_svg "$size" "$tree/$icons/${size}x$size/apps/zumetra.png" || return 1; done
}
check "the 48, 64, 128 and 256-pixel icons are resources/zumetra.svg rendered at their sizes" theme_icons_rendered
# The scalable icon is drawn, not made of squares, and has the shape of the pixel icon: their
# opacities differ by little at 32 pixels (the old, different icon differs five times as much).
scalable_matches() {
    local svg=$tree/$icons/scalable/apps/zumetra.svg difference
    ! grep -q crispEdges "$svg" && rsvg-convert -w 32 -h 32 "$svg" -o "$work/svg32.png" || return 1
    convert "$work/svg32.png" -alpha extract "$work/svg32-alpha.png" &&
        convert "$tree/$icons/32x32/apps/zumetra.png" -alpha extract "$work/png32-alpha.png" || return 1
    difference=$(compare -metric RMSE "$work/svg32-alpha.png" "$work/png32-alpha.png" null: 2>&1 |
        sed 's/.*(\(.*\))/\1/')
    awk -v d="$difference" 'BEGIN { exit !(d < 0.12) }' || { echo "opacity differs by $difference"; return 1; }
}
check "the scalable icon is a vector drawing of the same ruler" scalable_matches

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
# deps.sh for a user who may not install: every package of the group taken as missing (an
# empty package database), once without sudo and once with a sudo the user may not use.
deps_tells_root() {  # deps_tells_root PATH
    local admin=$work/no-packages
    mkdir -p "$admin" && : >"$admin/status" && chmod -R a+rX "$admin" &&
        chmod a+rx "$work"
    local status=0
    runuser -u nobody -- env -i PATH="$1" DPKG_ADMINDIR="$admin" bash "$root/scripts/deps.sh" tidy \
        </dev/null >"$work/deps.out" 2>&1 || status=$?
    [[ $status -eq 1 ]] && grep -qx 'apt-get install clang-tidy' "$work/deps.out" ||
        { echo "status $status:"; cat "$work/deps.out"; return 1; }
}
if [[ $(id -u) -eq 0 ]]; then
    mkdir -p "$work/bin"
    for tool in bash env id dpkg-query grep; do ln -s "$(command -v "$tool")" "$work/bin/"; done
    check "deps.sh as a user without sudo prints the apt-get command root must run and exits 1" \
        deps_tells_root "$work/bin"
    if command -v sudo >/dev/null; then
        check "deps.sh as a user whom sudo asks for a password does the same" \
            deps_tells_root /usr/bin:/bin
    fi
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
check "it holds zumetra.exe, README.txt, LICENSE.txt and NOTICES.txt in one folder" test \
    "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" == "$folder/LICENSE.txt $folder/NOTICES.txt $folder/README.txt $folder/zumetra.exe "
unzip -q "$zip" -d "$work/zip"
check "LICENSE.txt is the MIT licence of the Zumetra developers" \
    cmp <(tr -d '\r' <"$work/zip/$folder/LICENSE.txt") "$root/LICENSE"
notices_complete() {
    local notices=$work/zip/$folder/NOTICES.txt
    grep -q 'the mingw-w64 project' "$notices" && grep -q 'winpthreads' "$notices" &&
        grep -q 'Lockless Inc' "$notices" && grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$notices" &&
        grep -q 'libstdc++' "$notices" && ! grep -qv $'\r$' "$notices"
}
check "NOTICES.txt holds the notices of the mingw-w64 runtime, winpthreads and GCC's runtime exception" \
    notices_complete
exe=$work/zip/$folder/zumetra.exe
check "the zip is at most 1.5 MB" test "$(stat -c %s "$zip")" -le 1500000
# Most of it is the C++ runtime linked in: 1.59 MB with mingw-w64's GCC 14.
check "zumetra.exe is at most 2 MB" test "$(stat -c %s "$exe")" -le 2000000
check "zumetra.exe has no debug sections or symbols" \
    not bash -c "x86_64-w64-mingw32-objdump -h '$exe' | grep -qE 'debug|\\.symtab'"
x86_64-w64-mingw32-objdump -p "$exe" >"$work/imports"
check "zumetra.exe needs no DLL beyond Windows' own" test \
    "$(sed -n 's/^\tDLL Name: //p' "$work/imports" | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')" \
    == "gdi32.dll kernel32.dll msvcrt.dll user32.dll "
# The manifest promises Windows 7: nothing that came later may be imported directly.
check "zumetra.exe imports nothing newer than Windows 7" not grep -qE \
    '\b(GetDpiFor(Window|System|Monitor)|(SetThread|SetProcess|GetThread|GetWindow)DpiAwarenessContext|SetProcessDpiAwareness|AdjustWindowRectExForDpi|GetSystemMetricsForDpi|SystemParametersInfoForDpi|EnableNonClientDpiScaling|GetSystemTimePreciseAsFileTime)\b' \
    "$work/imports"
strings -el -n 3 "$exe" >"$work/exe-texts"
check "its version resource is $version" bash -c \
    "grep -A1 -xE 'FileVersion|ProductVersion' '$work/exe-texts' | grep -cx '$version' | grep -qx 2"
check "its version resource names the Zumetra developers and the MIT licence" bash -c \
    "grep -A1 -x CompanyName '$work/exe-texts' | grep -qx 'The Zumetra developers' &&
     grep -A1 -x LegalCopyright '$work/exe-texts' | grep -q 'The Zumetra developers. MIT License.'"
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
exe_icon_rendered() {
    icotool -x -o "$work/exe-icons" "$work/exe.ico" || return 1
    rendered_from_svg 48 "$(ls "$work"/exe-icons/*_48x48x32.png)" &&
        rendered_from_svg 256 "$(ls "$work"/exe-icons/*_256x256x32.png)"
}
mkdir -p "$work/exe-icons"
check "its 48 and 256-pixel icons are resources/zumetra.svg rendered at their sizes" exe_icon_rendered
guide=$work/zip/$folder/README.txt
check "README.txt is UTF-8 with a byte-order mark and Windows line ends" bash -c \
    "[[ \$(head -c 3 '$guide' | od -An -tx1) == ' ef bb bf' ]] && iconv -f UTF-8 -t UTF-8 '$guide' >/dev/null && ! grep -qv \$'\\r\$' '$guide'"
check "README.txt says how to use it, in Japanese and English" bash -c \
    "grep -q '使い方' '$guide' && grep -q 'How to use' '$guide' && grep -q 'Zumetra $version' '$guide'"
check "README.txt says Zumetra.ini is kept in the folder it is started in, in both languages" bash -c \
    "grep -q '起動したときの作業フォルダー' '$guide' && grep -q 'the folder it is started in' '$guide'"

# --- Reproducible packages and the source tarball ---
# Two builds of one commit give the same bytes, with no SOURCE_DATE_EPOCH set: the .deb from a
# second build directory configured as the first, minutes later; the zip packed again after
# zumetra.exe is linked again.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
same_deb_from_second_build() {
    local second=$work/second-build
    env -u SOURCE_DATE_EPOCH cmake -S "$root" -B "$second" -G Ninja -DBUILD_TESTING=OFF \
        -DZUMETRA_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" \
        -DZUMETRA_WERROR="$(cached ZUMETRA_WERROR)" >"$work/second.log" 2>&1 &&
        env -u SOURCE_DATE_EPOCH cmake --build "$second" --target package >>"$work/second.log" 2>&1 ||
        { cat "$work/second.log"; return 1; }
    cmp "$deb" "$second/zumetra_${version}_amd64.deb"
}
check "a second build of the .deb in another directory is the same, byte for byte" same_deb_from_second_build
same_zip_packed_again() {
    cp "$zip" "$work/first.zip" && rm "$build_win/win32/zumetra.exe" && sleep 1.1 &&
        env -u SOURCE_DATE_EPOCH cmake --build "$build_win" --target package >"$work/zip-again.log" 2>&1 ||
        { cat "$work/zip-again.log"; return 1; }
    cmp "$zip" "$work/first.zip"
}
check "the zip packed again with zumetra.exe linked again is the same, byte for byte" same_zip_packed_again
# The source tarball: the committed tree at its paths under zumetra-VERSION/ and nothing else,
# the same when packed again, and it unpacks, configures and builds the program.
source_tarball_builds() {
    local tarball=$build/zumetra-$version.tar.gz source=$work/source
    cmake --build "$build" --target package_source >"$work/source.log" 2>&1 && cp "$tarball" "$work/first.tar.gz" &&
        sleep 1.1 && cmake --build "$build" --target package_source >>"$work/source.log" 2>&1 ||
        { cat "$work/source.log"; return 1; }
    cmp "$tarball" "$work/first.tar.gz" || return 1
    diff -u <(git -C "$root" ls-tree -r --name-only HEAD | sed "s|^|zumetra-$version/|" | sort) \
        <(tar tzf "$tarball" | grep -v '/$' | sort) || return 1
    mkdir -p "$source" && tar xzf "$tarball" -C "$source" &&
        cmake -S "$source/zumetra-$version" -B "$source/build" -G Ninja -DBUILD_TESTING=OFF \
            -DZUMETRA_BUILD_BENCHMARKS=OFF >>"$work/source.log" 2>&1 &&
        cmake --build "$source/build" --target zumetra >>"$work/source.log" 2>&1 ||
        { tail -20 "$work/source.log"; return 1; }
    [[ $("$source/build/qt/zumetra" --version) == "zumetra $version" ]]
}
check "the source tarball is the committed tree under zumetra-$version/, packs the same again, and builds" \
    source_tarball_builds

# A Linux build without Qt 6 stops at the configuration and names the package to install.
without_qt() {
    ! cmake -S "$root" -B "$work/without-qt" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >"$work/without-qt.log" 2>&1 &&
        tr -s ' \n' ' ' <"$work/without-qt.log" | grep -q 'needs Qt 6 .* install the Debian package qt6-base-dev' ||
        { cat "$work/without-qt.log"; return 1; }
}
check "configuring without Qt 6 fails, naming qt6-base-dev" without_qt

checks_summary
