# Sourced by the standalone tests. stop_program <pid>: quits the program with SIGINT, as a
# terminal user would, and waits up to 10 s for it; a program still running then is killed and
# the call fails.
stop_program() {
    kill -INT "$1"

    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done

    kill -KILL "$1"
    return 1
}
