#!/usr/bin/env bash
# The standalone program's editor opens at 1200 x 620 on a fresh HOME, records its size in the
# editor settings file it shares with the plug-in when the program quits, and opens at the size
# that file holds. Needs a display and a private HOME:
#   with_display.sh standalone_editor_size.sh <program>
set -u
source "$(dirname "$0")/standalone_program.sh"
program="$1"
settings="$HOME/.config/Brimhollowfield/Brimvale.settings"

[ -x "$program" ] || { echo "missing program: $program"; exit 1; }
command -v xwininfo >/dev/null || { echo "xwininfo (x11-utils) is needed"; exit 1; }

fail() {
    echo "FAIL: $*"
    exit 1
}

at_least() { [ "$3" -ge "$1" ] && [ "$4" -ge "$2" ]; }
exactly() { [ "$3" -eq "$1" ] && [ "$4" -eq "$2" ]; }

# run_program <condition> [args...]: starts the program, waits until its window's size meets the
# condition (the window takes its content's size after it appears), leaves that size in
# windowWidth and windowHeight, then quits the program with SIGINT as a terminal user would and
# expects a clean exit.
run_program() {
    start_program "$program"

    if ! wait_for_window "$programPid" "$@"; then
        kill -0 "$programPid" 2>/dev/null || fail "the program ended before its window was $*"
        stop_program "$programPid"
        fail "the window was ${windowWidth:-?} x ${windowHeight:-?} after $patientSeconds s, not $*"
    fi

    stop_program "$programPid" || fail "the program did not stop within $patientSeconds s of SIGINT"
    [ "$programStatus" -eq 0 ] || fail "the program exited with status $programStatus"
}

setting() {
    sed -n "s/.*name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"
}

expect_record() {
    [ -f "$settings" ] || fail "no settings file at $settings"
    [ "$(setting editorWidth)" = "$1" ] || fail "editorWidth is '$(setting editorWidth)', expected $1"
    [ "$(setting editorHeight)" = "$2" ] || fail "editorHeight is '$(setting editorHeight)', expected $2"
    [ "$(setting editorSizeVersion)" = "3" ] || fail "editorSizeVersion is '$(setting editorSizeVersion)', expected 3"
}

# A fresh installation: the default size, recorded on quitting.
rm -f "$settings"
run_program at_least 1200 620
defaultWidth=$windowWidth
defaultHeight=$windowHeight
echo "fresh: window $defaultWidth x $defaultHeight"
expect_record 1200 620

# A size the plug-in left in the shared file: the window grows by exactly the editor's growth.
mkdir -p "$(dirname "$settings")"
cat >"$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="editorWidth" val="1500"/>
  <VALUE name="editorHeight" val="900"/>
  <VALUE name="editorSizeVersion" val="3"/>
</PROPERTIES>
XML
run_program exactly $((defaultWidth + 300)) $((defaultHeight + 280))
echo "shared 1500 x 900: window $windowWidth x $windowHeight"
expect_record 1500 900

echo "standalone editor size: ok"
