#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"
shift
jobs="$(nproc)"

cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$dir" --parallel "$jobs"
