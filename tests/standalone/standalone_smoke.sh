#!/usr/bin/env bash
# Starts the standalone program on a virtual display, checks that it stays up, then stops it the way
# a terminal user would (SIGINT) and expects a clean exit.
set -u
source "$(dirname "$0")/stop_program.sh"
program="$1"
seconds="${2:-4}"

[ -x "$program" ] || { echo "missing program: $program"; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" "$program" &
runner=$!

sleep "$seconds"

app=$(pgrep -n -f "^$program" || true)
if [ -z "$app" ]; then
    echo "the program did not stay up for $seconds s"
    wait "$runner"
    exit 1
fi

if ! stop_program "$app"; then
    echo "the program did not stop within 10 s of SIGINT"
    exit 1
fi

wait "$runner"
status=$?
echo "standalone exited with status $status"
exit "$status"
