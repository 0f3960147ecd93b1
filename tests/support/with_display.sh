#!/usr/bin/env bash
# Runs a command on a private virtual display with a private, empty HOME, so editor code never
# touches a real display, settings file or preset folder. Usage: with_display.sh command [args...]
set -euo pipefail
source "$(dirname "$0")/wait_until.sh"

home="$(mktemp -d)"
displayFile="$(mktemp)"
xvfbPid=""

cleanup() {
    [ -z "$xvfbPid" ] || kill "$xvfbPid" 2>/dev/null || true
    [ -z "$xvfbPid" ] || wait "$xvfbPid" 2>/dev/null || true
    rm -rf "$home" "$displayFile"
}
trap cleanup EXIT

# -displayfd lets the server pick a free display number itself, so parallel runs never collide.
# -noreset keeps the atoms named below when their client disconnects.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$displayFile" 2>/dev/null &
xvfbPid=$!

# The server writes its display number once it accepts clients; stop waiting if it ends first.
serverReadyOrGone() { [ -s "$displayFile" ] || ! kill -0 "$xvfbPid" 2>/dev/null; }
wait_until "$patientSeconds" serverReadyOrGone || true
if [ ! -s "$displayFile" ]; then
    echo "with_display.sh: Xvfb reported no display within $patientSeconds s" >&2
    exit 1
fi

export DISPLAY=":$(head -n 1 "$displayFile")"

# Without a window manager nobody names the ICCCM atoms, and the framework looks them up without
# creating them: opening a window would then send atom 0 and the X error ends the program.
for atom in WM_PROTOCOLS WM_DELETE_WINDOW WM_TAKE_FOCUS WM_STATE WM_CHANGE_STATE; do
    xprop -root -f BRIMVALE_ATOM 32a -set BRIMVALE_ATOM "$atom"
done
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

"$@"
