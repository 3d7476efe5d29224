#!/usr/bin/env bash
# Builds everything and runs every test: unit and handler suites, the sanitizer build, the
# fuzzer of the settings reader, the Linux program end to end (also under the
# window managers and compositors of the common desktops, and through XWayland under a headless
# sway, a virtual KWin and a headless GNOME Shell), the Windows build under Wine, and the Debian
# package and the Windows zip; then the same suites again in a root of the other Debian release
# (12 or 13), which it makes and keeps for the next run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/deps.sh build qt e2e fuzz windows package tidy desktops wayland layershell
# Every build below fails on a compiler warning.
export ZUMETRA_WERROR=ON

# Every C++ file as clang-format writes it, every shell script as shellcheck finds it clean.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
shellcheck -x scripts/*.sh tests/e2e/*.sh bench/*.sh

cmake -S . -B build -G Ninja -DZUMETRA_WERROR=ON
cmake --build build
scripts/tidy.sh build
ctest --test-dir build --output-on-failure
tests/e2e/linux_e2e.sh build/qt/zumetra
tests/e2e/monitors_e2e.sh build/qt/zumetra
tests/e2e/desktops_e2e.sh build/qt/zumetra
tests/e2e/wayland_e2e.sh build/qt/zumetra
scripts/sanitize.sh
scripts/fuzz.sh 30
scripts/test-windows.sh
scripts/test-packages.sh
scripts/test-other-release.sh
