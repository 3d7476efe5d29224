#!/usr/bin/env bash
# Time from start to the window mapped, and resident memory then, of zumetra beside a bare Qt
# frameless screen-sized window, on a fresh Xvfb, with the machine's font count beside them.
# SERIES series of RUNS alternating runs each: the medians of every series, then the spread
# of those medians.
# Usage: bench/startup.sh BUILD_DIR [RUNS] [SERIES]
set -euo pipefail
build=$(readlink -f "$1")
runs=${2:-15}
series=${3:-1}
"$(dirname "$0")/../scripts/deps.sh" qt e2e bench

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"
work=$(mktemp -d)
xvfb_start -screen 0 1920x1080x24 -dpi 96 -noreset
trap 'xvfb_stop; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$work

cd "$work"
echo "$(fc-list | wc -l) fonts; $series series of $runs runs, medians"
printf '%-8s %10s %10s %10s %10s %8s %8s\n' series "zumetra ms" "bare ms" "zumetra MB" "bare MB" "map x" "RSS x"
for s in $(seq "$series"); do
    rm -f zumetra.txt bare.txt
    for _ in $(seq "$runs"); do
        rm -f Zumetra.ini
        "$build/bench/map_timer" "$build/qt/zumetra" >>zumetra.txt
        "$build/bench/map_timer" "$build/bench/bare_window" >>bare.txt
    done
    paste zumetra.txt bare.txt | awk -v s="$s" '
        function median(v, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        { zm[NR] = $1; zr[NR] = $2; bm[NR] = $3; br[NR] = $4 }
        END {
            z1 = median(zm, NR); z2 = median(zr, NR); b1 = median(bm, NR); b2 = median(br, NR)
            printf "%-8d %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f\n", s, z1, b1, z2 / 1024, b2 / 1024, z1 / b1, z2 / b2
        }' | tee -a series.txt
done
awk 'NR == 1 || $6 < mt { mt = $6 } NR == 1 || $6 > Mt { Mt = $6 } NR == 1 || $7 < mr { mr = $7 } NR == 1 || $7 > Mr { Mr = $7 }
     END { if (NR > 1) printf "spread   map x %.2f to %.2f, RSS x %.2f to %.2f\n", mt, Mt, mr, Mr }' series.txt
