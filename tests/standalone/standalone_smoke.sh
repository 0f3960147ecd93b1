#!/usr/bin/env bash
# Starts the standalone program, waits for its window, checks that it stays up for a while, then
# stops it the way a terminal user would (SIGINT) and expects a clean exit. Needs a display and a
# private HOME:
#   with_display.sh standalone_smoke.sh <program> [seconds to stay up]
set -u
source "$(dirname "$0")/standalone_program.sh"
program="$1"
seconds="${2:-4}"

[ -x "$program" ] || { echo "missing program: $program"; exit 1; }
command -v xwininfo >/dev/null || { echo "xwininfo (x11-utils) is needed"; exit 1; }

start_program "$program"

if ! wait_for_window "$programPid" any_size; then
    if kill -0 "$programPid" 2>/dev/null; then
        echo "no window named Brimvale shown within $patientSeconds s"
        stop_program "$programPid"
    else
        wait "$programPid"
        echo "the program ended with status $? before showing its window"
    fi
    exit 1
fi

# Staying up is the point here, so this one wait is by the clock.
sleep "$seconds"
if ! kill -0 "$programPid" 2>/dev/null; then
    wait "$programPid"
    echo "the program ended with status $? within $seconds s of showing its window"
    exit 1
fi

stop_program "$programPid" || { echo "the program did not stop within $patientSeconds s of SIGINT"; exit 1; }
echo "standalone exited with status $programStatus"
exit "$programStatus"
