# Sourced by the standalone tests, which run under with_display.sh (a private display and HOME).
# They start the program themselves and keep its PID, so under a parallel test run each stops
# and waits for its own program only.
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_until.sh"

# start_program <program>: starts it in the background; its PID is left in programPid.
start_program() {
    "$1" &
    programPid=$!
}

# The size of the top-level window titled Brimvale, as WIDTHxHEIGHT; fails while there is none
# (the framework names windows with _NET_WM_NAME only, so look it up in the tree listing rather
# than by WM_NAME).
window_size() {
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "Brimvale": .* \([0-9]*x[0-9]*\)+.*/\1/p' | grep . | head -n 1
}

# wait_for_window <pid> <condition> [args...]: waits until the program's window exists and the
# condition, called with the window's WIDTH and HEIGHT after the given args, holds. Leaves the
# last size seen in windowWidth and windowHeight. Fails at once if the program ends first.
wait_for_window() {
    local pid=$1
    shift
    windowWidth=""
    windowHeight=""
    windowCheck() {
        kill -0 "$pid" 2>/dev/null || { programEnded=1; return 0; }
        local size
        size=$(window_size) || return 1
        [ -n "$size" ] || return 1
        windowWidth=${size%x*}
        windowHeight=${size#*x}
        "$@" "$windowWidth" "$windowHeight"
    }
    programEnded=0
    wait_until "$patientSeconds" windowCheck "$@" || return 1
    [ "$programEnded" -eq 0 ]
}

any_size() { true; }

# stop_program <pid>: quits the program with SIGINT, as a terminal user would, and waits for it
# to end; a program still running after patientSeconds is killed and the call fails. The exit
# status is left in programStatus.
stop_program() {
    local pid=$1
    kill -INT "$pid" 2>/dev/null
    programGone() { ! kill -0 "$pid" 2>/dev/null; }

    if ! wait_until "$patientSeconds" programGone; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 1
    fi

    wait "$pid"
    programStatus=$?
    return 0
}
