#!/usr/bin/env bash
# Cross-builds the Windows program and its test suite into build-win/ (or $1):
#   build-win/win32/zumetra.exe and build-win/tests/zumetra_tests.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-win}

"$root/scripts/deps.sh" build windows
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DZUMETRA_WERROR="${ZUMETRA_WERROR:-OFF}"
cmake --build "$build"
