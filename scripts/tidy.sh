#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the program's sources, with the compile
# commands of a configured Linux build. Any finding fails. Usage: scripts/tidy.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"

"$root/scripts/deps.sh" tidy
[[ -f $build/compile_commands.json ]] || { echo "tidy.sh: configure $build first" >&2; exit 2; }
start=$(date +%s)
if run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$root/(model|storage|toolkit|app|qt|win32|tools)/" \
    >"$build/tidy.log" 2>&1; then
  echo "clang-tidy: no finding ($(($(date +%s) - start)) s)"
else
  grep -E "(error|warning):" "$build/tidy.log" | sed 's/\x1b\[[0-9;]*m//g' >&2 || cat "$build/tidy.log" >&2
  echo "clang-tidy: findings above" >&2
  exit 1
fi
