#!/usr/bin/env bash
# Installs the Debian packages that the named groups of tasks need, when any is missing: as
# root directly, otherwise through sudo when it may be used (without a password, or asking on a
# terminal). Without either it prints the apt-get commands root must run, one a line, and exits
# 1. With no group or --help it lists the groups; an unknown group is an error (status 2).
# Usage: scripts/deps.sh GROUP...
set -euo pipefail

declare -A groups=(
  [build]="cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev clang-format shellcheck zlib1g-dev git librsvg2-bin"
  [qt]="qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-ipafont-gothic pkgconf libxcb1-dev libxcb-shape0-dev libxcb-xinput-dev libfontconfig-dev libfreetype-dev libsm-dev libice-dev"
  [e2e]="xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox strace g++ pkgconf libsm-dev libice-dev libnss-wrapper"
  [bench]="pkgconf libxcb1-dev libxcb-shape0-dev libxcb-xtest0-dev hyperfine time"
  [windows]="g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-ipafont-gothic xvfb xauth xdotool x11-utils imagemagick openbox"
  [fuzz]="clang libclang-rt-@clang@-dev"
  [desktops]="xfwm4 kwin-x11 mutter picom tint2 dbus-daemon x11-xserver-utils"
  [wayland]="sway grim xwayland foot kwin-wayland dbus-daemon x11-xserver-utils libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev plasma-wayland-protocols pkgconf gnome-shell libglib2.0-bin"
  [package]="dpkg-dev file binutils binutils-mingw-w64-x86-64 desktop-file-utils appstream librsvg2-bin imagemagick unzip icoutils lintian man-db"
  [tidy]="clang-tidy"
  [other-release]="debootstrap"
  [layershell]="liblayershellqtinterface-dev qt6-wayland-dev qt6-wayland-private-dev qt6-base-private-dev labwc wlr-randr"
)
# Installed without what they recommend: gnome-shell would bring a whole desktop (about 940
# packages on a bare system, against 370).
declare -A lean=([gnome-shell]=1)

# What each group is for, in the order they are listed.
group_uses=(
  "build:the compilers, CMake, GoogleTest and the format check"
  "qt:Qt 6 and the libraries of the Linux program (scripts/run.sh: build qt)"
  "e2e:Xvfb and the X tools of the end-to-end suites"
  "bench:what the benchmarks measure with"
  "windows:the mingw-w64 cross compiler and Wine"
  "fuzz:clang's fuzzer"
  "package:the tools that build and check the packages"
  "tidy:clang-tidy"
  "desktops:the window managers and compositors of the desktops suite"
  "wayland:sway, KWin and GNOME Shell for the Wayland suite"
  "other-release:debootstrap, for the root of the other Debian release"
  "layershell:LayerShellQt and labwc, for the native Wayland ruler (where the release has them)"
)
usage() {
  echo "Usage: scripts/deps.sh GROUP..."
  echo "Installs the Debian packages the groups need that are missing (with sudo when not root)."
  echo "Groups:"
  local use group listed=" "
  for use in "${group_uses[@]}"; do
    printf '  %-9s %s\n' "${use%%:*}" "${use#*:}"
    listed+="${use%%:*} "
  done
  for group in "${!groups[@]}"; do [[ $listed == *" $group "* ]] || echo "  $group"; done
}
if (($# == 0)) || [[ $1 == --help || $1 == -h ]]; then
  usage
  exit 0
fi
# clang's run-time (the fuzzer's) is named by clang's major version, which differs between
# releases: that of the clang the clang package brings here, installed or to install. With no
# package list yet and no clang it cannot be known, and need not be: apt brings it with clang,
# which recommends it.
clang_version() {
  apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
}

# The native Wayland ruler needs Qt's private Wayland headers, which only a release with Qt 6.7 or
# later ships (LayerShellQt for Qt 6 comes with them): a release without them skips the group.
declare -A gate=([layershell]=qt6-wayland-private-dev)

wanted=()
wanted_lean=()
declare -A seen=()
for group in "$@"; do
  [[ -n "${groups[$group]+x}" ]] || { echo "deps.sh: unknown group \"$group\"" >&2; usage >&2; exit 2; }
  if [[ -n "${gate[$group]+x}" ]] && ! apt-cache show "${gate[$group]}" >/dev/null 2>&1; then
    echo "deps.sh: this release has no ${gate[$group]}: the $group group is left out" >&2
    continue
  fi
  for package in ${groups[$group]}; do
    if [[ $package == *@clang@* ]]; then
      clang=${clang-$(clang_version)}
      [[ -n $clang ]] || continue
      package=${package//@clang@/$clang}
    fi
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
    echo "deps.sh: Debian packages are missing and cannot be installed as this user; as root, run:" >&2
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
