#!/usr/bin/env bash
# Builds the fuzzer of the reader of the one file from outside, the settings file, with clang and
# runs it for a bounded time.
# Usage: scripts/fuzz.sh [seconds]   (default 60). Exits non-zero when the fuzzer finds a fault.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

"$root/scripts/deps.sh" build fuzz
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DZUMETRA_FUZZ=ON -DBUILD_TESTING=ON \
  -DZUMETRA_WERROR="${ZUMETRA_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target settings_reader_fuzz

passed=0 failed=0
# fuzz NAME SEED-CORPUS [OPTION...]: a fresh working corpus each run, seeded from the samples;
# crashes land in artifacts/.
fuzz() {
  local name=$1 seeds=$2 work="$build/fuzz-run/$1"
  shift 2
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  if "$build/tests/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$@" \
      "$work/corpus" "$seeds" >"$work/log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    echo "$name: ${runs:-?} inputs in ${seconds}s, no fault"
    passed=$((passed + 1))
  else
    tail -n 40 "$work/log"
    echo "$name: fault found; inputs in $work/artifacts/"
    failed=$((failed + 1))
  fi
}
fuzz settings_reader_fuzz "$root/tests/fuzz/corpus" -dict="$root/tests/fuzz/settings.dict"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
