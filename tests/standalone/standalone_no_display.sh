#!/usr/bin/env bash
# Without a display the standalone program says so in one line on standard error and exits with
# status 1, writing nothing: with DISPLAY unset, and with DISPLAY naming a display no server
# answers. Needs no display; makes its own private HOME:
#   standalone_no_display.sh <program>
set -u
source "$(dirname "$0")/standalone_program.sh"
program="$1"
expected="Brimvale: no display to open the window on (DISPLAY is unset or no X server answers)"

[ -x "$program" ] || { echo "missing program: $program"; exit 1; }

home="$(mktemp -d)"
output="$(mktemp -d)"
trap 'rm -rf "$home" "$output"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# A display number no server listens on: no lock file, no socket file, no abstract socket.
unserved_display() {
    local n
    for n in $(seq 197 299); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix ||
            { echo "$n"; return 0; }
    done
    return 1
}

# expect_refusal <label> <env arguments...>: starts the program under env with those arguments,
# waits for it to end, and checks its status, its output and the HOME it was given.
expect_refusal() {
    local label=$1
    shift
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME "$@" HOME="$home" "$program" \
        >"$output/stdout" 2>"$output/stderr" &
    wait_for_exit $! || fail "$label: the program was still running after $patientSeconds s"
    [ "$programStatus" -eq 1 ] || fail "$label: exit status $programStatus, expected 1; standard error: $(cat "$output/stderr")"
    [ "$(cat "$output/stderr")" = "$expected" ] || fail "$label: standard error was '$(cat "$output/stderr")'"
    [ ! -s "$output/stdout" ] || fail "$label: standard output was '$(cat "$output/stdout")'"
    [ -z "$(find "$home" -mindepth 1 -print -quit)" ] || fail "$label: it wrote into HOME: $(find "$home" -mindepth 1)"
    echo "$label: status 1 and the message"
}

expect_refusal "DISPLAY unset" -u DISPLAY

display="$(unserved_display)" || fail "every display number from :197 to :299 is in use"
expect_refusal "DISPLAY=:$display" DISPLAY=":$display"

echo "standalone without a display: ok"
