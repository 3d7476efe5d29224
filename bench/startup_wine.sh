#!/usr/bin/env bash
# Time from start to the window mapped of zumetra.exe beside a bare colour-keyed screen-sized
# Win32 window built the same way, under Wine on a fresh Xvfb and Wine prefix. Medians of
# RUNS alternating runs. The Wine server and the desktop process are kept running between
# runs, as Windows keeps its own: each run measures the start of one more program.
# Usage: bench/startup_wine.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR [RUNS]
#   (map_timer comes from the Linux build, the two .exe files from the Windows build)
set -euo pipefail
linux=$(readlink -f "$1")
windows=$(readlink -f "$2")
runs=${3:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" windows bench

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
work=$(mktemp -d)
trap 'wine_env_stop; rm -rf "$work"' EXIT
wine_env_start "$work/prefix"
wineserver -p
# A hidden window program that outlives the runs keeps Wine's desktop process alive.
wine_run "$windows/bench/bare_window_win32.exe" /hidden >/dev/null 2>&1 &
# Its start, and the desktop process's, is no part of what is measured.
sleep 2

cd "$work"
for _ in $(seq "$runs"); do
    rm -f Zumetra.ini
    "$linux/bench/map_timer" wine "$windows/win32/zumetra.exe" >>zumetra.txt 2>/dev/null
    "$linux/bench/map_timer" wine "$windows/bench/bare_window_win32.exe" >>bare.txt 2>/dev/null
done
paste zumetra.txt bare.txt | awk -v runs="$runs" '
    function median(v, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { z[NR] = $1; b[NR] = $3 }
    END {
        z1 = median(z, NR); b1 = median(b, NR)
        printf "%d runs, medians   map (ms)\n", runs
        printf "zumetra.exe        %8.1f\n", z1
        printf "bare Win32 window  %8.1f\n", b1
        printf "ratio              %8.2f\n", z1 / b1
    }'
