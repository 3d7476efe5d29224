#!/usr/bin/env bash
# Runs the suites in a root of the other Debian release (Debian 13 on a Debian 12 machine, 12 on
# 13): the committed HEAD cloned into it with ../shared beside it, its packages installed by
# scripts/deps.sh inside, every build failing on a warning, as root with CI=true.
# The root is made once with debootstrap and kept, packages and all, in
# /var/cache/zumetra/other-release/RELEASE; a run takes it for itself while it lasts.
# Usage: scripts/test-other-release.sh [STEP...]
#   steps, all by default: format build tidy ctest linux desktops wayland windows packages
#   (build comes first whenever a later step needs it)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all_steps=(format build tidy ctest linux desktops wayland windows packages)
usage() { sed -n '7,9s/^# \{0,1\}//p' "$0" >&2; exit 2; }

steps=("$@")
((${#steps[@]} > 0)) || steps=("${all_steps[@]}")
declare -A chosen=()
for step in "${steps[@]}"; do
    [[ " ${all_steps[*]} " == *" $step "* ]] || { echo "test-other-release: unknown step $step" >&2; usage; }
    chosen[$step]=1
done
for step in tidy ctest linux desktops wayland packages; do
    [[ -z ${chosen[$step]+x} ]] || chosen[build]=1
done

if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "test-other-release: needs root (for the chroot)" >&2; exit 1; }
    exec sudo -- "$0" "$@"
fi
# shellcheck source=/dev/null
case $(. /etc/os-release && echo "${VERSION_CODENAME:-}") in
    bookworm) release=trixie ;;
    trixie) release=bookworm ;;
    *) echo "test-other-release: runs on Debian 12 or 13" >&2; exit 1 ;;
esac
"$root/scripts/deps.sh" other-release || exit 1

cache=/var/cache/zumetra/other-release
chroot=$cache/$release
mkdir -p "$cache"
exec 9>"$cache/$release.lock"
flock -n 9 || { echo "test-other-release: waiting for the other run in $chroot"; flock 9; }

SECONDS=0
timings=()
timed() {  # timed NAME SECONDS-AT-START: notes how long a stage took
    timings+=("$(printf '%-10s %5d s' "$1" $((SECONDS - $2)))")
}

if [[ ! -x $chroot/bin/bash ]]; then
    mirror=$(grep -h -E '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
        grep -o 'http[^ ]*/debian' | head -n 1)
    echo "test-other-release: making a Debian $release root in $chroot"
    start=$SECONDS
    rm -rf --one-file-system "$chroot.new"
    if ! debootstrap --variant=minbase "$release" "$chroot.new" "${mirror:-http://deb.debian.org/debian}" \
        >"$cache/debootstrap-$release.log" 2>&1; then
        echo "test-other-release: debootstrap failed ($cache/debootstrap-$release.log)" >&2
        exit 1
    fi
    mv "$chroot.new" "$chroot"
    timed debootstrap "$start"
fi
# A system's / is world-readable: the suites run the program as an ordinary user too.
chmod 755 "$chroot"
rm -rf --one-file-system "$chroot/tmp" && mkdir -m 1777 "$chroot/tmp"
cp /etc/resolv.conf /etc/hosts "$chroot/etc/"

# Whatever the suites left running inside is ended, by its process id, before the file systems
# they may hold are unmounted; the root itself is kept for the next run.
# shellcheck disable=SC2317  # run by the trap
leave() {
    local pid
    for pid in /proc/[0-9]*; do
        [[ $(readlink "$pid/root" 2>/dev/null) == "$chroot" ]] && kill -9 "${pid#/proc/}" 2>/dev/null
    done
    sleep 0.5
    umount -R -l "$chroot/dev" 2>/dev/null
    umount -l "$chroot/proc" "$chroot/sys" 2>/dev/null
}
trap leave EXIT
trap 'exit 130' INT TERM HUP
mountpoint -q "$chroot/proc" || mount -t proc proc "$chroot/proc"
mountpoint -q "$chroot/sys" || mount -t sysfs sys "$chroot/sys"
mountpoint -q "$chroot/dev" || { mount --rbind /dev "$chroot/dev" && mount --make-rslave "$chroot/dev"; }

# The committed HEAD, and the folder that lies beside the main checkout.
rm -rf --one-file-system "$chroot/src"
mkdir -p "$chroot/src"
if ! git clone -q --no-checkout "$root" "$chroot/src/main" ||
    ! git -C "$chroot/src/main" checkout -q --detach "$(git -C "$root" rev-parse HEAD)"; then
    echo "test-other-release: could not clone $root" >&2
    exit 1
fi
main=$(dirname "$(git -C "$root" rev-parse --path-format=absolute --git-common-dir)")
[[ ! -d $main/../shared ]] || cp -a "$main/../shared" "$chroot/src/shared"

inside() {  # inside COMMAND: runs it in the checkout within the root, as CI does
    chroot "$chroot" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb CI=true ZUMETRA_WERROR=ON DEBIAN_FRONTEND=noninteractive \
        bash -c "cd /src/main && $1"
}

# Every package the chosen steps need, before the build, which builds the Wayland suite's tools
# only where their libraries are found.
groups="build qt e2e layershell"
[[ -z ${chosen[tidy]+x} ]] || groups+=" tidy"
[[ -z ${chosen[desktops]+x} ]] || groups+=" desktops"
[[ -z ${chosen[wayland]+x} ]] || groups+=" wayland"
[[ -z ${chosen[windows]+x}${chosen[packages]+x} ]] || groups+=" windows package"
start=$SECONDS
inside "{ command -v git >/dev/null || { apt-get update -q && apt-get install -y -q git; }; } && scripts/deps.sh $groups" ||
    { echo "test-other-release: the packages could not be installed" >&2; exit 1; }
timed install "$start"

declare -A command=(
    [format]="git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror"
    [build]="cmake -S . -B build -G Ninja -DZUMETRA_WERROR=ON && cmake --build build"
    [tidy]="scripts/tidy.sh build"
    [ctest]="ctest --test-dir build --output-on-failure"
    [linux]="tests/e2e/linux_e2e.sh build/qt/zumetra"
    [desktops]="tests/e2e/desktops_e2e.sh build/qt/zumetra"
    [wayland]="tests/e2e/wayland_e2e.sh build/qt/zumetra"
    [windows]="scripts/test-windows.sh"
    [packages]="scripts/test-packages.sh"
)
results=()
failed=0
built=1
for step in "${all_steps[@]}"; do
    [[ -n ${chosen[$step]+x} ]] || continue
    if ((!built)) && [[ $step != format && $step != windows ]]; then
        results+=("$(printf '%-10s skipped: no build' "$step")")
        failed=1
        continue
    fi
    echo "=== $step on Debian $release: ${command[$step]}"
    start=$SECONDS
    if inside "${command[$step]}"; then
        results+=("$(printf '%-10s passed  %5d s' "$step" $((SECONDS - start)))")
    else
        results+=("$(printf '%-10s FAILED  %5d s' "$step" $((SECONDS - start)))")
        failed=1
        [[ $step != build ]] || built=0
    fi
done

echo "=== Debian $release, $(nproc) cores, $SECONDS s in all"
printf '%s\n' "${timings[@]}" "${results[@]}"
exit "$failed"
