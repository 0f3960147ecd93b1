#!/usr/bin/env bash
# Runs the third-party plug-in validators on a built VST3 bundle, when they are at hand:
#   - pluginval at strictness level 10 with a fixed seed, on a private virtual display (its editor
#     tests open windows), must print SUCCESS;
#   - Steinberg's VST3 validator must report no failure but the single program's empty name
#     ("Programlist 000->Program 000: has no name!!!"), which the design implies.
# The validators are not part of the project: they are looked for in ../shared/tools beside the
# repository, or in BRIMVALE_VALIDATORS_DIR; without them this says so and succeeds.
# Usage: validate-plugin.sh <Brimvale.vst3>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bundle="$1"
tools="${BRIMVALE_VALIDATORS_DIR:-$root/../shared/tools}"

if [ ! -x "$tools/pluginval" ] || [ ! -x "$tools/vst3-validator" ]; then
    echo "Validators skipped: pluginval and vst3-validator were not found in $tools"
    exit 0
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
status=0

echo "pluginval (strictness 10, seed 42) on $bundle"
if "$root/tests/support/with_display.sh" "$tools/pluginval" --strictness-level 10 --random-seed 42 \
        --timeout-ms 120000 --validate "$bundle" >"$logs/pluginval.txt" 2>&1 \
    && grep -q "^SUCCESS" "$logs/pluginval.txt"; then
    echo "pluginval: SUCCESS"
else
    cat "$logs/pluginval.txt"
    echo "pluginval: FAILED"
    status=1
fi

echo "vst3-validator on $bundle"
"$tools/vst3-validator" -e "$bundle" >"$logs/vst3-validator.txt" 2>&1 || true
result="$(grep -E "^Result: [0-9]+ tests passed, [0-9]+ tests failed" "$logs/vst3-validator.txt" | tail -n 1 || true)"
errors="$(grep -E "^ERROR" "$logs/vst3-validator.txt" || true)"
expected="ERROR: Programlist 000->Program 000: has no name!!!"
if [ -n "$result" ] && [[ "$result" == *", 1 tests failed" ]] && [ "$errors" == "$expected" ]; then
    echo "vst3-validator: ${result#Result: } (the accepted one: the program's empty name)"
elif [ -n "$result" ] && [[ "$result" == *", 0 tests failed" ]] && [ -z "$errors" ]; then
    echo "vst3-validator: ${result#Result: }"
else
    cat "$logs/vst3-validator.txt"
    echo "vst3-validator: FAILED (${result:-no result line})"
    status=1
fi

exit "$status"
