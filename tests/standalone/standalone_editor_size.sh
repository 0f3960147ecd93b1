#!/usr/bin/env bash
# The standalone program's editor opens at 1200 x 620 on a fresh HOME, records its size in the
# editor settings file it shares with the plug-in when the program quits, and opens at the size
# that file holds. Needs a display and a private HOME:
#   with_display.sh standalone_editor_size.sh <program>
set -u
source "$(dirname "$0")/stop_program.sh"
program="$1"
settings="$HOME/.config/Brimhollowfield/Brimvale.settings"

[ -x "$program" ] || { echo "missing program: $program"; exit 1; }
command -v xwininfo >/dev/null || { echo "xwininfo (x11-utils) is needed"; exit 1; }

fail() {
    echo "FAIL: $*"
    exit 1
}

# The size of the top-level window titled Brimvale, as WIDTHxHEIGHT (the framework names windows
# with _NET_WM_NAME only, so look it up in the tree listing rather than by WM_NAME).
window_size() {
    xwininfo -root -tree | sed -n 's/^ *0x[0-9a-f]* "Brimvale": .* \([0-9]*x[0-9]*\)+.*/\1/p' | grep . | head -n 1
}

# Starts the program, waits for its window to settle, sets windowWidth and windowHeight, then
# quits the program with SIGINT as a terminal user would and expects a clean exit.
run_program() {
    "$program" >/dev/null 2>&1 &
    local pid=$!
    windowWidth=""
    windowHeight=""

    for _ in $(seq 1 100); do
        window_size >/dev/null && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
        sleep 0.1
    done

    sleep 1 # the window takes its content's size after it appears
    local size
    size=$(window_size) || fail "no window named Brimvale"
    windowWidth=${size%x*}
    windowHeight=${size#*x}

    stop_program "$pid" || fail "the program did not stop within 10 s of SIGINT"

    wait "$pid" || fail "the program exited with status $?"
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
run_program
defaultWidth=$windowWidth
defaultHeight=$windowHeight
echo "fresh: window $defaultWidth x $defaultHeight"
[ "$defaultWidth" -ge 1200 ] && [ "$defaultHeight" -ge 620 ] || fail "window smaller than the 1200 x 620 editor"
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
run_program
echo "shared 1500 x 900: window $windowWidth x $windowHeight"
[ "$windowWidth" -eq $((defaultWidth + 300)) ] || fail "window width $windowWidth, expected $((defaultWidth + 300))"
[ "$windowHeight" -eq $((defaultHeight + 280)) ] || fail "window height $windowHeight, expected $((defaultHeight + 280))"
expect_record 1500 900

echo "standalone editor size: ok"
