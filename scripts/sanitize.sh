#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs it there; any sanitizer report fails the run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"

"$root/scripts/deps.sh" build
# float-cast-overflow is not part of GCC's -fsanitize=undefined; a float cast to an integer it
# does not fit is exactly the fault a hand-edited settings value could provoke.
cmake -S "$root" -B "$build" -G Ninja -DZUMETRA_SANITIZE=ON -DBUILD_TESTING=ON \
  -DZUMETRA_WERROR="${ZUMETRA_WERROR:-OFF}" \
  -DCMAKE_CXX_FLAGS="-fsanitize=float-cast-overflow" >/dev/null
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure
