#!/usr/bin/env bash
# The Windows program under Wine on a real X desktop: the main window appears with its
# title; every listed size of both lists, picked by keyboard, hand the right documents byte for byte to the
# PDF application registered in the test's own prefix, and the log (JESSAMAR_LOG) says so
# with the paths as text; the About window's link hands over its address, and the About
# window has no taskbar button (Wine shows Windows' rule for an owned window as the X11
# state); Close ends the program, while the main window's close box leaves the About window
# open and the program ends with it. Every step waits for what it needs, not for a time, so
# that the test holds on a loaded machine.
# Usage: tst_desktop.sh WINE_ENV PROGRAM RECORDER DOCUMENT_DIR ADDRESS
wine_env=$1 program=$2 recorder=$3 documents=$4 address=$5
source "$(dirname "$0")/../support/xsession.sh"
source "$wine_env"
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/../support/test_tables.sh"
wine_prefix_ready desktop
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
start_desktop
register_recorder "$recorder"

LOG=$SESSION/jessamar.log
# start_windows_program: starts the program with its log on, and waits for its main window
# to be on the screen; sets PROGRAM and WINDOW.
start_windows_program() {
    JESSAMAR_LOG=$(windows_path "$LOG") "$JESSAMAR_WINE64" "$program" 2>>"$SESSION/program.err" &
    PROGRAM=$!
    PIDS+=("$PROGRAM")
    WINDOW=$(find_window "$MAIN_TITLE" 120)
}
start_windows_program

# pick LIST FILE: Down in the list with the focus picks its next size; the log tells the
# pick, and the recorder gets FILE.
pick() {
    local list=$1 file=$2 size=${2##*_}
    size=${size%.pdf}
    activate "$WINDOW"
    xdotool key --clearmodifiers Down
    wait_until 'grep -q "^jessamar.pick: $list picked $size and activates " "$LOG" 2>/dev/null' "the log to tell that $list picked $size"
    wait_until '[ -f "$HANDED/$file" ]' "the pick to hand over $file"
    check 'cmp -s "$HANDED/$file" "$documents/$file"' "the pick hands over $file byte for byte"
}
# The Goshawk list has the focus at start; Tab passes its bird's pattern objects and
# reaches the Red-Tailed Hawk list.
for size in "${LISTED_SIZES[@]}"; do pick Combo1 "Gos_Hood_$size-Inch.pdf"; done
activate "$WINDOW"
for i in $(seq "$TABS_TO_RED_TAILED_LIST"); do xdotool key --clearmodifiers --delay 100 Tab; done
for size in "${LISTED_SIZES[@]}"; do pick Combo2 "Red-Tailed_Hood_$size-Inch.pdf"; done
# The log names the file it hands over and what the open call was given, as Windows spells them.
last=Red-Tailed_Hood_${LISTED_SIZES[-1]}-Inch.pdf
handover='C:\users\'"$(whoami)"'\AppData\Local\jessamar\'"$last"
check 'tr -d "\r" <"$LOG" | grep -F " hands $handover to the desktop" | grep -q "^jessamar.pick: OLE[0-9]* hands "' "the log names the handed file: $(tail -n 3 "$LOG" | tr '\n' '|')"
check 'tr -d "\r" <"$LOG" | grep -qxF "jessamar.open: opening the document $handover"' "the log names what the open call was given"
crlf=$(grep -c $'\r$' "$LOG") lines=$(wc -l <"$LOG")
check '[ "$crlf" = "$lines" ]' "the log's lines end in CR LF, as Windows' text files do: $crlf of $lines"

about=$(open_about)
wait_until '[[ "$(xprop -id "$about" _NET_WM_STATE 2>/dev/null)" == *_NET_WM_STATE_SKIP_TASKBAR* ]]' "the About window to keep off the taskbar"
check '[[ "$(xprop -id "$WINDOW" _NET_WM_STATE)" != *_NET_WM_STATE_SKIP_TASKBAR* ]]' "the main window has a taskbar button"
click "$about" frmAbout lblURL
wait_until '[ -s "$HANDED/address.txt" ]' "the link to hand over an address"
check '[ "$(cat "$HANDED/address.txt" 2>/dev/null)" = "$address" ]' "the link hands over exactly $address, got '$(cat "$HANDED/address.txt" 2>/dev/null)'"

# Close, with the About window still open (moved off the main window, which it covers).
xdotool windowmove --sync "$about" 0 0 >/dev/null
click "$WINDOW" Varlane Command1
gone "$PROGRAM" "Close to end the program"
check '! has_window "Jessamar"' "no window is left"
check '[ "$status" = 0 ]' "the program ends with status 0, got $status"

# The main window's close box, with the About window open.
start_windows_program
about=$(open_about)
activate "$WINDOW"
xdotool key --clearmodifiers alt+F4
wait_gone "$MAIN_TITLE"
check 'kill -0 "$PROGRAM" 2>/dev/null && has_window "^About Goshawk"' "the About window stays open, and the program with it"
activate "$about"
xdotool key Escape
gone "$PROGRAM" "the program to end with its last window"

finish "the Windows program picks all ${#LISTED_SIZES[@]} sizes of both lists, links and closes under Wine"
