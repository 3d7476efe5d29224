#!/usr/bin/env bash
# Builds the settings-reader fuzzer with clang and runs it for a bounded time.
# Usage: scripts/fuzz.sh [seconds]   (default 60). Exits non-zero when the fuzzer finds a fault.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

"$root/scripts/deps.sh" build fuzz
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DZUMETRA_FUZZ=ON -DZUMETRA_BUILD_TESTS=ON \
  -DZUMETRA_WERROR="${ZUMETRA_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target settings_reader_fuzz

# Fresh working corpus each run, seeded from the sample files; crashes land in artifacts/.
work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
if "$build/tests/settings_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -dict="$root/tests/fuzz/settings.dict" \
    -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$root/tests/fuzz/corpus" >"$work/log" 2>&1; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  echo "settings_reader_fuzz: ${runs:-?} inputs in ${seconds}s, no fault"
  echo "1 passed, 0 failed"
else
  tail -n 40 "$work/log"
  echo "settings_reader_fuzz: fault found; inputs in $work/artifacts/"
  echo "0 passed, 1 failed"
  exit 1
fi
