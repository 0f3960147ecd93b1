#!/usr/bin/env bash
# Runs a command on a private virtual display with a private, empty HOME, so editor code never
# touches a real display, settings file or preset folder. Usage: with_display.sh command [args...]
set -euo pipefail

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
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$displayFile" 2>/dev/null &
xvfbPid=$!

for _ in $(seq 1 100); do
    [ -s "$displayFile" ] && break
    sleep 0.05
done

if [ ! -s "$displayFile" ]; then
    echo "with_display.sh: Xvfb did not start" >&2
    exit 1
fi

export DISPLAY=":$(head -n 1 "$displayFile")"
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

"$@"
