#!/usr/bin/env bash
# Installs the Debian packages a group of tasks needs, when any is missing.
# Usage: scripts/deps.sh GROUP...   (groups: build, qt, e2e, bench, windows, fuzz, package, tidy,
#                                    desktops, wayland)
set -euo pipefail

declare -A groups=(
  [build]="cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev clang-format zlib1g-dev"
  [qt]="qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-ipafont-gothic pkgconf libxcb1-dev libxcb-shape0-dev libfontconfig-dev libsm-dev libice-dev"
  [e2e]="xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox strace"
  [bench]="pkgconf libxcb1-dev hyperfine time"
  [windows]="g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-ipafont-gothic xvfb xauth xdotool x11-utils imagemagick openbox"
  [fuzz]="clang libclang-rt-14-dev"
  [desktops]="xfwm4 kwin-x11 mutter picom tint2 dbus-daemon x11-xserver-utils"
  [wayland]="sway grim xwayland foot x11-xserver-utils libwayland-dev libwayland-bin libxkbcommon-dev plasma-wayland-protocols pkgconf"
  [package]="dpkg-dev file binutils desktop-file-utils appstream librsvg2-bin imagemagick unzip icoutils"
  [tidy]="clang-tidy"
)

wanted=()
for group in "$@"; do
  [[ -n "${groups[$group]+x}" ]] || { echo "deps.sh: unknown group $group" >&2; exit 2; }
  for package in ${groups[$group]}; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      wanted+=("$package")
  done
done
((${#wanted[@]} == 0)) && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -q
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -q "${wanted[@]}"
