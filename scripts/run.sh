#!/usr/bin/env bash
# Installs what is missing, builds the VST3 plug-in and the standalone program in Release,
# and starts the standalone program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
# Only what runs here is built. test.sh shares this tree and sets both options back on itself.
"$root/scripts/build.sh" "$root/build/release" -DBRIMVALE_BUILD_TESTS=OFF -DBRIMVALE_BUILD_BENCHMARKS=OFF

echo "VST3 plug-in: $root/build/release/Brimvale_artefacts/Release/VST3/Brimvale.vst3"
exec "$root/build/release/Brimvale_artefacts/Release/Standalone/Brimvale"
