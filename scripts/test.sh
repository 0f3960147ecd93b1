#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
#   1. Release build (gcc): processor, editor, real-time, host-level and standalone tests, then
#      the third-party plug-in validators on the bundle (when ../shared/tools holds them);
#   2. the shared code built as a subproject of a minimal outer project (add_subdirectory);
#   3. AddressSanitizer + UndefinedBehaviorSanitizer build (clang), which also builds the
#      libFuzzer targets: processor tests, the standalone life cycle, bounded fuzz runs;
#   4. ThreadSanitizer build (clang): the concurrency tests.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
build="${BRIMVALE_BUILD_ROOT:-$root/build}" # the build trees go below this

"$root/scripts/install-deps.sh"

# Each stage's wall time, printed at the end (the whole run should stay well under 45 minutes).
timings=()
stageName=""
stageStart=$SECONDS
endStage() { [ -z "$stageName" ] || timings+=("$(printf '%6ds  %s' $((SECONDS - stageStart)) "$stageName")"); }
step() { endStage; stageName="$*"; stageStart=$SECONDS; echo; echo "=== $* ($(date +%T))"; }
finish() {
    local status=$?
    endStage
    echo
    if [ "$status" -eq 0 ]; then echo "=== All tests passed ($(date +%T)); stage times:"; else echo "=== FAILED ($(date +%T)); stage times:"; fi
    [ ${#timings[@]} -eq 0 ] || printf '%s\n' "${timings[@]}"
    printf '%6ds  total\n' "$SECONDS"
}
trap finish EXIT

# Every tree is configured with the options this script needs, whatever an earlier configure
# (run.sh's, or a developer's) left in its cache.
step "Release build"
"$root/scripts/build.sh" "$build/release" -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_BUILD_BENCHMARKS=ON

step "Release tests"
ctest --test-dir "$build/release" --output-on-failure --no-tests=error --parallel "$jobs"

step "Plug-in validators"
"$root/scripts/validate-plugin.sh" "$build/release/Brimvale_artefacts/Release/VST3/Brimvale.vst3"

step "Shared code built as a subproject"
# Debug: this checks the configuration and the link, not the optimised code.
cmake -S "$root/tests/subproject" -B "$build/subproject" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build/subproject" --parallel "$jobs" --target OuterProgram
"$build/subproject/OuterProgram"

step "AddressSanitizer + UndefinedBehaviorSanitizer build with fuzz targets"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build/asan" \
    -DBRIMVALE_SANITIZERS=address,undefined -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_BUILD_FUZZERS=ON -DBRIMVALE_BUILD_BENCHMARKS=OFF

step "Sanitized tests and bounded fuzz runs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:suppressions=$root/tests/sanitizers/asan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"
ctest --test-dir "$build/asan" --output-on-failure --no-tests=error --parallel "$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

step "ThreadSanitizer build"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build/tsan" \
    -DBRIMVALE_SANITIZERS=thread -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_BUILD_FUZZERS=OFF -DBRIMVALE_BUILD_BENCHMARKS=OFF

step "Concurrency tests under ThreadSanitizer"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"
ctest --test-dir "$build/tsan" --output-on-failure --no-tests=error --parallel "$jobs" -L concurrency
unset TSAN_OPTIONS

