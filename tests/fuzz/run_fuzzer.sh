#!/usr/bin/env bash
# Runs one fuzz target for a bounded number of iterations, starting from the committed seed corpus.
# New inputs go to a scratch directory, so the committed corpus never changes. An input that
# crashes, leaks or times out is kept under fuzz-artifacts/ at the top of the repository
# (ignored by git); run the fuzzer on that file alone to reproduce it.
# Usage: run_fuzzer.sh <fuzzer> <seed-corpus-dir> <runs> [extra libFuzzer flags...]
set -euo pipefail
fuzzer="$1"; seeds="$2"; runs="$3"; shift 3
artifacts="${BRIMVALE_FUZZ_ARTIFACTS:-$(cd "$(dirname "$0")/../.." && pwd)/fuzz-artifacts}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$seeds" "$artifacts"
cd "$scratch"
"$fuzzer" -runs="$runs" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$artifacts/$(basename "$fuzzer")-" "$@" "$scratch" "$seeds"
