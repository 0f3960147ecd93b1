#!/usr/bin/env bash
# Installs the built bundle as a musician would (cmake --install), with HOME pointing at a fresh
# folder so the real home is never touched, and checks that it lands in ~/.vst3, where Linux
# hosts scan, and that a second install replaces it whole.
# Usage: install_vst3.sh <cmake> <build-dir> <built-plugin.so>
set -euo pipefail
cmake="$1"; buildDir="$2"; built="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

installed="$home/.vst3/Brimvale.vst3/Contents/x86_64-linux/Brimvale.so"

HOME="$home" "$cmake" --install "$buildDir" --component VST3 >/dev/null
cmp "$built" "$installed"

# A file left from an older bundle must not survive a reinstall.
touch "$home/.vst3/Brimvale.vst3/Contents/stale-file"
HOME="$home" "$cmake" --install "$buildDir" --component VST3 >/dev/null
cmp "$built" "$installed"
if [ -e "$home/.vst3/Brimvale.vst3/Contents/stale-file" ]; then
    echo "a reinstall left a file of the older bundle behind" >&2
    exit 1
fi

# Nothing else is installed beside the bundle.
if [ "$(ls -A "$home")" != ".vst3" ] || [ "$(ls -A "$home/.vst3")" != "Brimvale.vst3" ]; then
    echo "the install wrote more than ~/.vst3/Brimvale.vst3:" >&2
    find "$home" >&2
    exit 1
fi
echo "installed to ~/.vst3/Brimvale.vst3"
