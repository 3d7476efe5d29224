#!/usr/bin/env bash
# Builds the Linux ruler (installing its Debian packages when missing) and starts it in the
# current directory, where it keeps Zumetra.ini.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" build qt
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target zumetra
exec "$root/build/qt/zumetra" "$@"
