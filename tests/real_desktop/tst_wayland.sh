#!/usr/bin/env bash
# The program in a Wayland session (weston, Qt's wayland platform): it starts, its windows ask
# for their client sizes, About opens once however often it is asked for, both other windows
# stand on their own, Close ends the program; and with real key presses a pick reaches
# the opener and Escape closes About. Weston's headless compositor has no input devices, so
# there the screen reader's actions stand in for clicks; the keys go to a second weston that
# runs in the test's X server. Skipped, with the reason, where weston cannot start.
# Usage: tst_wayland.sh PROGRAM
program=$1
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/screen_reader.sh"

fake_application fake-viewer 'application/pdf;'
# In the sanitizer build: full stacks, through the libraries that Qt's Wayland platform loads
# and unloads, so that the suppressions of what those keep until exit can name them.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0

# start_weston NAME BACKEND-ARGUMENT...: starts a compositor on socket NAME, or skips.
start_weston() {
    local name=$1 i
    shift
    weston "$@" --socket="$name" --idle-time=0 >"$SESSION/$name.log" 2>&1 &
    PIDS+=($!)
    for i in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$name" ] && break; sleep 0.05; done
    if [ ! -S "$XDG_RUNTIME_DIR/$name" ]; then
        echo "SKIP: weston ($*) cannot start here: $(tail -n 3 "$SESSION/$name.log")"
        exit 77
    fi
}

# run_program SOCKET: starts the program on that compositor, logging its requests, and
# waits for its main window.
run_program() {
    WAYLAND_DISPLAY=$1 QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" 2>"$SESSION/program.err" &
    PROGRAM=$!
    PIDS+=("$PROGRAM")
    local i
    for i in $(seq 200); do [ "$(requests 'set_title("Goshawk & Red-Tailed Hawk Jessamar")')" -ge 1 ] && break; sleep 0.05; done
}

# ended: waits up to 10 s for the program to end; sets status to its exit status.
ended() {
    local i
    for i in $(seq 200); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.05; done
    status=running
    kill -0 "$PROGRAM" 2>/dev/null || { status=0; wait "$PROGRAM" || status=$?; }
}

press() { /usr/bin/python3 "$SCREEN_READER" press "$@" 2>>"$SESSION/screen-reader.err"; }
# requests TEXT: how many of the program's requests so far contain TEXT.
requests() { grep -cF -- "$1" "$SESSION/program.err" || true; }

start_weston headless --backend=headless-backend.so
start_screen_reader
run_program headless
check '[ "$(requests "set_title(\"Goshawk & Red-Tailed Hawk Jessamar\")")" -ge 1 ]' "the main window opens"
check '[ "$(requests "set_min_size(297, 154)")" -ge 1 ] && [ "$(requests "set_max_size(297, 154)")" -ge 1 ]' "the main window's client area is 297 x 154"

press "menu item" "About Goshawk & Red-Tailed Hawk Jessamar"
sleep 0.5
press "menu item" "About Goshawk & Red-Tailed Hawk Jessamar"
sleep 0.5
check '[ "$(requests "set_title(\"About Goshawk & Red-Tailed Hawk Jessamar...\")")" -eq 1 ]' "About opens once"
check '[ "$(requests "set_min_size(418, 321)")" -ge 1 ] && [ "$(requests "set_max_size(418, 321)")" -ge 1 ]' "the About window's client area is 418 x 321"
press "menu item" "Current Project..."
sleep 0.5
check '[ "$(requests "set_title(\"Project Under Development...\")")" -eq 1 ]' "the preview window opens"
check '[ "$(requests ".set_parent(xdg_toplevel@")" -eq 0 ]' "the About and preview windows have no parent window"
press "push button" "OK"
sleep 0.3
check 'kill -0 $PROGRAM' "the program runs on after About is closed"

press "push button" "Close"
ended
check '[ "$status" = 0 ]' "Close ends the program with status 0, got '$status'"

# Real keys, through weston's window in the X server.
start_desktop
start_weston nested --backend=x11-backend.so --use-pixman --width=800 --height=600
run_program nested
check '[ "$(requests "set_title(\"Goshawk & Red-Tailed Hawk Jessamar\")")" -ge 1 ]' "the main window opens in the nested compositor"
xwininfo -root -tree >"$SESSION/windows"
compositor=$(awk '/"Weston Compositor/ {print $1}' "$SESSION/windows")
xdotool windowactivate "$compositor" >/dev/null 2>&1 || true
sleep 0.5
xdotool key Down
wait_for_count 1
check '[[ "$(ls "$HANDED")" == *-fake-viewer-Gos_Hood_1-Inch.pdf ]]' "a pick hands its document to the opener: $(ls "$HANDED")"
press "menu item" "About Goshawk & Red-Tailed Hawk Jessamar"
sleep 0.5
about=$(grep -m 1 -oE 'xdg_toplevel@[0-9]+\.set_title\("About' "$SESSION/program.err" | grep -oE '@[0-9]+')
xdotool key Escape
sleep 0.5
check '[ -n "$about" ] && [ "$(requests "xdg_toplevel$about.destroy()")" -ge 1 ]' "Escape closes About"
check 'kill -0 $PROGRAM' "the program runs on after About is closed"
press "push button" "Close"
ended
check '[ "$status" = 0 ]' "Close ends the program, status '$status'"

[ "$failures" -eq 0 ] || grep -E 'set_title|set_m.._size|set_parent' "$SESSION/program.err" >&2
finish "the program runs in a Wayland session"
