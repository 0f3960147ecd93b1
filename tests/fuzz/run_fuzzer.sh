#!/usr/bin/env bash
# Runs one fuzz target for a bounded number of iterations, starting from the committed seed corpus.
# New inputs go to a scratch directory, so the committed corpus never changes.
# Usage: run_fuzzer.sh <fuzzer> <seed-corpus-dir> <runs> [extra libFuzzer flags...]
set -euo pipefail
fuzzer="$1"; seeds="$2"; runs="$3"; shift 3
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$seeds"
cd "$scratch"
"$fuzzer" -runs="$runs" -max_len=65536 -timeout=20 -rss_limit_mb=4096 "$@" "$scratch" "$seeds"
