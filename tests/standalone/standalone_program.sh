# Sourced by the standalone tests; those that open a window run under with_display.sh (a private
# display and HOME). They start the program themselves and keep its PID, so under a parallel test run each stops
# and waits for its own program only.
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_until.sh"

# start_program <program>: starts it in the background; its PID is left in programPid.
start_program() {
    "$1" &
    programPid=$!
}

# The size of the shown top-level window titled Brimvale, as WIDTHxHEIGHT; fails while there is
# none shown (before that the window exists unmapped at a placeholder size). The framework names
# windows with _NET_WM_NAME only, so look it up in the tree listing rather than by WM_NAME.
window_size() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Brimvale": .*/\1/p' | head -n 1)
    [ -n "$id" ] || return 1
    xwininfo -id "$id" 2>/dev/null | awk '/Map State: IsViewable/ { shown = 1 } /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
                                          END { if (! shown || w == "" || h == "") exit 1; print w "x" h }'
}

# wait_for_window <pid> <condition> [args...]: waits until the program's window is shown, has
# held one size for a second, and the condition, called with the window's WIDTH and HEIGHT after
# the given args, holds for that size. The framework sizes its window in steps, some of them
# after it has shown it, and tells nobody when it is done, so a size counts once it has held.
# Leaves the last size seen in windowWidth and windowHeight. Fails at once if the program ends.
wait_for_window() {
    local pid=$1
    shift
    local seen="" since=0
    windowWidth=""
    windowHeight=""
    windowCheck() {
        kill -0 "$pid" 2>/dev/null || { programEnded=1; return 0; }
        local size now="${EPOCHREALTIME//[!0-9]/}"
        size=$(window_size) || { seen=""; return 1; }
        [ "$size" = "$seen" ] || { seen=$size; since=$now; }
        windowWidth=${size%x*}
        windowHeight=${size#*x}
        [ $((now - since)) -ge 1000000 ] && "$@" "$windowWidth" "$windowHeight"
    }
    programEnded=0
    wait_until "$patientSeconds" windowCheck "$@" || return 1
    [ "$programEnded" -eq 0 ]
}

any_size() { true; }

# wait_for_exit <pid>: waits for the program to end; a program still running after
# patientSeconds is killed and the call fails. The exit status is left in programStatus.
wait_for_exit() {
    local pid=$1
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

# stop_program <pid>: quits the program with SIGINT, as a terminal user would, and waits for it
# to end as wait_for_exit does.
stop_program() {
    kill -INT "$1" 2>/dev/null
    wait_for_exit "$1"
}
