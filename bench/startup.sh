#!/usr/bin/env bash
# Time from start to the window mapped, and resident memory then, of zumetra beside a bare
# Qt frameless screen-sized window, on a fresh Xvfb. Medians of RUNS alternating runs. zumetra
# runs as it mostly does, with the label cache of its earlier runs, and as at its first start,
# without one.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(readlink -f "$1")
runs=${2:-15}
"$(dirname "$0")/../scripts/deps.sh" qt e2e bench

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"
work=$(mktemp -d)
xvfb_start -screen 0 1920x1080x24 -dpi 96 -noreset
trap 'xvfb_stop; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$work XDG_CACHE_HOME=$work/cache

cd "$work"
timeout 3 "$build/window/qt/zumetra" || true  # leaves its label cache
for _ in $(seq "$runs"); do
    rm -f Zumetra.ini
    "$build/bench/map_timer" "$build/window/qt/zumetra" >>zumetra.txt
    "$build/bench/map_timer" "$build/bench/bare_window" >>bare.txt
    XDG_CACHE_HOME=$work/no-cache "$build/bench/map_timer" "$build/window/qt/zumetra" >>first.txt
    rm -rf no-cache
done
paste zumetra.txt bare.txt first.txt | awk -v runs="$runs" '
    function median(v, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { zm[NR] = $1; zr[NR] = $2; bm[NR] = $3; br[NR] = $4; fm[NR] = $5; fr[NR] = $6 }
    END {
        z1 = median(zm, NR); z2 = median(zr, NR); b1 = median(bm, NR); b2 = median(br, NR)
        f1 = median(fm, NR); f2 = median(fr, NR)
        printf "%d runs, medians          map (ms)   RSS (MB)\n", runs
        printf "zumetra                   %8.1f   %8.1f\n", z1, z2 / 1024
        printf "bare Qt window            %8.1f   %8.1f\n", b1, b2 / 1024
        printf "ratio                     %8.2f   %8.2f\n", z1 / b1, z2 / b2
        printf "zumetra, no label cache   %8.1f   %8.1f\n", f1, f2 / 1024
        printf "ratio                     %8.2f   %8.2f\n", f1 / b1, f2 / b2
    }'
