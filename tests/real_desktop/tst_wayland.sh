#!/usr/bin/env bash
# The program in a Wayland session (weston's headless compositor, Qt's wayland platform): it
# starts, its windows ask for their client sizes, About opens once however often it is asked
# for, both other windows stand with the main window, and Close ends the program. The
# headless compositor has no input devices, so the screen reader's actions stand in for the
# user's clicks. Skipped, with the reason, where weston cannot start.
# Usage: tst_wayland.sh PROGRAM
program=$1
here=$(dirname "$0")
source "$here/xsession.sh"
source "$here/screen_reader.sh"

socket=jessamar-wayland-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$SESSION/weston.log" 2>&1 &
PIDS+=($!)
for i in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.05; done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
    echo "SKIP: weston cannot start here: $(tail -n 3 "$SESSION/weston.log")"
    exit 77
fi
unset DISPLAY
start_screen_reader
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket
WAYLAND_DEBUG=1 "$program" 2>"$SESSION/program.err" &
PROGRAM=$!
PIDS+=("$PROGRAM")
press() { /usr/bin/python3 "$SCREEN_READER" press "$@" 2>>"$SESSION/screen-reader.err"; }
# requests TEXT: how many of the program's requests so far contain TEXT.
requests() { grep -cF -- "$1" "$SESSION/program.err" || true; }
for i in $(seq 200); do [ "$(requests 'set_title("Goshawk & Red-Tailed Hawk Jessamar")')" -ge 1 ] && break; sleep 0.05; done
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
check '[ "$(requests ".set_parent(xdg_toplevel@")" -ge 2 ]' "the About and preview windows stand with the main window"
press "push button" "OK"
sleep 0.3
check 'kill -0 $PROGRAM' "the program runs on after About is closed"

press "push button" "Close"
for i in $(seq 200); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.05; done
status=running
kill -0 "$PROGRAM" 2>/dev/null || { status=0; wait "$PROGRAM" || status=$?; }
check '[ "$status" = 0 ]' "Close ends the program with status 0, got '$status'"

[ "$failures" -eq 0 ] || grep -E 'set_title|set_m.._size|set_parent' "$SESSION/program.err" >&2
finish "the program runs in a Wayland session"
