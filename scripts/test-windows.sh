#!/usr/bin/env bash
# The Windows program, cross-built and tried under Wine: the test suites as Windows console
# programs (through ctest), then zumetra.exe end to end on a virtual display.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win

"$root/scripts/deps.sh" build windows || exit 1
"$root/scripts/build-windows.sh" "$build" || exit 1

prefix=$(mktemp -d /tmp/zumetra-wine-unit.XXXXXX)
trap 'WINEPREFIX=$prefix/wine wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
WINEPREFIX=$prefix/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
  ctest --test-dir "$build" --output-on-failure
unit=$?

"$root/tests/e2e/wine_e2e.sh" "$build/win32/zumetra.exe"
e2e=$?

((unit == 0 && e2e == 0))
