#!/usr/bin/env bash
# Renders the editor's states into docs/screenshots/ (or the folder given first), on a private
# virtual display with a private HOME. Builds the Release tree's snapshot program if needed.
# Usage: screenshots.sh [output folder] [file name ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
[ $# -eq 0 ] || shift
build="${BRIMVALE_BUILD_DIR:-$root/build/release}"

"$root/scripts/install-deps.sh"
# The snapshot program is one of the tests' targets: switch them on, whatever the cache says.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target BrimvaleSnapshots --parallel "$(nproc)"

mkdir -p "$out"
"$root/tests/support/with_display.sh" "$build/tests/brimvale-snapshots" "$(cd "$out" && pwd)" "$@"
