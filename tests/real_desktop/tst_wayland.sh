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
source "$here/../support/xsession.sh"
source "$here/screen_reader.sh"

fake_application fake-viewer 'application/pdf;'
# In the sanitizer build: full stacks, through the libraries that Qt's Wayland platform loads
# and unloads, so that the suppressions of what those keep until exit can name them.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0

# start_weston NAME BACKEND-ARGUMENT...: starts a compositor on socket NAME, or skips.
start_weston() {
    local name=$1
    shift
    weston "$@" --socket="$name" --idle-time=0 >"$SESSION/$name.log" 2>&1 &
    local weston=$!
    PIDS+=("$weston")
    wait_until '[ -S "$XDG_RUNTIME_DIR/$name" ] || ! kill -0 "$weston" 2>/dev/null' "weston ($*) to open its socket"
    if [ ! -S "$XDG_RUNTIME_DIR/$name" ]; then
        echo "SKIP: weston ($*) cannot start here: $(tail -n 3 "$SESSION/$name.log")"
        exit 77
    fi
}

# requests TEXT: how many of the program's requests (and the compositor's events) so far
# contain TEXT.
requests() { grep -cF -- "$1" "$SESSION/program.err" || true; }
# titles_seen: what a failed wait for a window saw instead: the titles that the program's
# windows asked the compositor for, in order.
titles_seen() {
    echo "the titles the compositor saw:"
    grep -oE 'xdg_toplevel@[0-9]+\.set_title\(.*\)' "$SESSION/program.err" | sed 's/^/  /' || echo "  none"
}
# wait_for_request TEXT WHAT: waits until a request contains TEXT.
wait_for_request() {
    local text=$1
    wait_until '[ "$(requests "$text")" -ge 1 ]' "$2" "" titles_seen
}
# keyboard_entries: how often the compositor has given one of the program's windows the keyboard.
keyboard_entries() { grep -cE 'wl_keyboard@[0-9]+\.enter\(' "$SESSION/program.err" || true; }

# run_program SOCKET WHERE: starts the program on that compositor, logging its requests, and
# waits for its main window.
run_program() {
    WAYLAND_DISPLAY=$1 QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" 2>"$SESSION/program.err" &
    PROGRAM=$!
    PIDS+=("$PROGRAM")
    wait_for_request 'set_title("Goshawk & Red-Tailed Hawk Jessamar")' "the main window to open $2"
}

press() { /usr/bin/python3 "$SCREEN_READER" press "$@" 2>>"$SESSION/screen-reader.err"; }
# The requests that a failure is about; the whole log is long.
on_failure() { echo "--- the windows' requests:"; grep -E 'set_title|set_m.._size|set_parent|destroy|keyboard' "$SESSION/program.err"; }

start_weston headless --backend=headless-backend.so
start_screen_reader
run_program headless "in the headless compositor"
check '[ "$(requests "set_min_size(297, 154)")" -ge 1 ] && [ "$(requests "set_max_size(297, 154)")" -ge 1 ]' "the main window's client area is 297 x 154"

press "menu item" "About Goshawk & Red-Tailed Hawk Jessamar"
wait_for_request 'set_title("About Goshawk & Red-Tailed Hawk Jessamar...")' "the About window to open"
about=$(grep -m 1 -oE 'xdg_toplevel@[0-9]+\.set_title\("About' "$SESSION/program.err" | grep -oE '@[0-9]+')
press "menu item" "About Goshawk & Red-Tailed Hawk Jessamar"
# The program handles the presses in turn: once the preview has opened, it has handled the
# second press of About too.
press "menu item" "Current Project..."
wait_for_request 'set_title("Project Under Development...")' "the preview window to open"
check '[ "$(requests "set_title(\"About Goshawk & Red-Tailed Hawk Jessamar...\")")" -eq 1 ]' "About opens once"
check '[ "$(requests "set_min_size(418, 321)")" -ge 1 ] && [ "$(requests "set_max_size(418, 321)")" -ge 1 ]' "the About window's client area is 418 x 321"
check '[ "$(requests "set_title(\"Project Under Development...\")")" -eq 1 ]' "the preview window opens once"
check '[ "$(requests ".set_parent(xdg_toplevel@")" -eq 0 ]' "the About and preview windows have no parent window"
press "push button" "OK"
wait_for_request "xdg_toplevel$about.destroy()" "OK to close About"
check 'kill -0 $PROGRAM' "the program runs on after About is closed"

press "push button" "Close"
gone "$PROGRAM" "the program to end"
check '[ "$status" = 0 ]' "Close ends the program with status 0, got '$status'"

# Real keys, through weston's window in the X server.
start_desktop
start_weston nested --backend=x11-backend.so --use-pixman --width=800 --height=600
run_program nested "in the nested compositor"
# Weston names its window with _NET_WM_NAME alone, which xdotool's search by name misses.
wait_until '[ -n "$(xdotool search --classname "^weston" 2>/dev/null)" ]' "weston's window in the X server" "" windows_on_screen
activate "$(xdotool search --classname "^weston" | head -n 1)"
# The compositor hands the keyboard to the main window: the program hears it enter.
wait_until '[ "$(keyboard_entries)" -ge 1 ]' "the main window to receive the keyboard"
xdotool key Down
wait_for_count 1
check '[[ "$(ls "$HANDED")" == *-fake-viewer-Gos_Hood_1-Inch.pdf ]]' "a pick hands its document to the opener: $(ls "$HANDED")"
entered=$(keyboard_entries)
press "menu item" "About Goshawk & Red-Tailed Hawk Jessamar"
wait_for_request 'set_title("About Goshawk & Red-Tailed Hawk Jessamar...")' "the About window to open"
about=$(grep -m 1 -oE 'xdg_toplevel@[0-9]+\.set_title\("About' "$SESSION/program.err" | grep -oE '@[0-9]+')
wait_until '[ "$(keyboard_entries)" -gt "$entered" ]' "the About window to receive the keyboard"
xdotool key Escape
wait_for_request "xdg_toplevel$about.destroy()" "Escape to close About"
check 'kill -0 $PROGRAM' "the program runs on after About is closed"
press "push button" "Close"
gone "$PROGRAM" "the program to end"
check '[ "$status" = 0 ]' "Close ends the program, status '$status'"

finish "the program runs in a Wayland session"
