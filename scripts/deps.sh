#!/usr/bin/env bash
# Installs the Debian packages a group of tasks needs, when any is missing: as root directly,
# otherwise through sudo when it may be used (without a password, or asking on a terminal).
# Without either it prints the one command root must run and exits 1.
# Usage: scripts/deps.sh GROUP...   (groups: build, qt, e2e, bench, windows, fuzz, package, tidy,
#                                    desktops, wayland)
set -euo pipefail

declare -A groups=(
  [build]="cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev clang-format shellcheck zlib1g-dev git"
  [qt]="qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-ipafont-gothic pkgconf libxcb1-dev libxcb-shape0-dev libxcb-xinput-dev libfontconfig-dev libfreetype-dev libsm-dev libice-dev"
  [e2e]="xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox strace g++ pkgconf libsm-dev libice-dev"
  [bench]="pkgconf libxcb1-dev libxcb-shape0-dev libxcb-xtest0-dev hyperfine time"
  [windows]="g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-ipafont-gothic xvfb xauth xdotool x11-utils imagemagick openbox"
  [fuzz]="clang libclang-rt-14-dev"
  [desktops]="xfwm4 kwin-x11 mutter picom tint2 dbus-daemon x11-xserver-utils"
  [wayland]="sway grim xwayland foot kwin-wayland dbus-daemon x11-xserver-utils libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev plasma-wayland-protocols pkgconf gnome-shell libglib2.0-bin"
  [package]="dpkg-dev file binutils binutils-mingw-w64-x86-64 desktop-file-utils appstream librsvg2-bin imagemagick unzip icoutils lintian man-db"
  [tidy]="clang-tidy"
)
# Installed without what they recommend: gnome-shell would bring a whole desktop (about 940
# packages on a bare system, against 370).
declare -A lean=([gnome-shell]=1)

wanted=()
wanted_lean=()
declare -A seen=()
for group in "$@"; do
  [[ -n "${groups[$group]+x}" ]] || { echo "deps.sh: unknown group $group" >&2; exit 2; }
  for package in ${groups[$group]}; do
    [[ -z "${seen[$package]+x}" ]] || continue
    seen[$package]=1
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && continue
    if [[ -n "${lean[$package]+x}" ]]; then
      wanted_lean+=("$package")
    else
      wanted+=("$package")
    fi
  done
done
((${#wanted[@]} + ${#wanted_lean[@]} == 0)) && exit 0

# The apt-get commands that install them, one a line.
commands() {
  ((${#wanted[@]} == 0)) || echo "apt-get install ${wanted[*]}"
  ((${#wanted_lean[@]} == 0)) || echo "apt-get install --no-install-recommends ${wanted_lean[*]}"
}

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  elif command -v sudo >/dev/null && [[ -t 0 && -t 2 ]]; then
    as_root=(sudo)  # asks for the password on the terminal
  else
    echo "deps.sh: these Debian packages are missing; as root, run:" >&2
    commands >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
apt_install() { "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q "$@"; }
if ! { "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q &&
  { ((${#wanted[@]} == 0)) || apt_install "${wanted[@]}"; } &&
  { ((${#wanted_lean[@]} == 0)) || apt_install --no-install-recommends "${wanted_lean[@]}"; }; }; then
  echo "deps.sh: could not install the missing Debian packages; as root, run:" >&2
  commands >&2
  exit 1
fi
