# Sourced by the test scripts.
# wait_until <seconds> <command> [args...]: runs the command every 50 ms until it succeeds, and
# fails once the given seconds have passed by the clock without that. Scripts wait this way for
# what they can see (a display, a window at its size, a program gone), never for a fixed time.
# patientSeconds is long enough for the sanitized build on a machine whose cores are all busy.
patientSeconds=20

wait_until() {
    local seconds=$1
    shift
    local now="${EPOCHREALTIME//[!0-9]/}"
    local deadline=$((now + seconds * 1000000))

    until "$@"; do
        now="${EPOCHREALTIME//[!0-9]/}"
        [ "$now" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
