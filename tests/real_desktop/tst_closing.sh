#!/usr/bin/env bash
# End to end on a real X desktop: "Close" ends the program at once with every window; the
# main window's own close leaves the other windows open, and the program ends with the last.
# Usage: tst_closing.sh PROGRAM
program=$1
source "$(dirname "$0")/../support/xsession.sh"
source "$(dirname "$0")/../support/test_tables.sh"
start_desktop

# Close with both other windows open: all go at once, status 0, no crash.
start_program "$program"
open_preview >/dev/null
open_about >/dev/null
activate "$WINDOW"
# To "Close" with the keyboard, as a user would: Tabs from the Goshawk list, through the
# pattern objects and the other list.
for i in $(seq "$TABS_TO_CLOSE"); do xdotool key --delay 30 Tab; done
xdotool key space
gone "$PROGRAM" "the program to end after $TABS_TO_CLOSE Tabs from the Goshawk list and Space, meant for Close"
check '[ "$status" = 0 ]' "Close ends the program with status 0, got '$status'"
check '! has_window "Jessamar|Project Under Development"' "no window is left"
check '! grep -qi "segmentation\|abort" "$SESSION/program.err"' "no crash: $(cat "$SESSION/program.err")"

# The main window's own close: the About window stays, the program ends with it.
start_program "$program"
about=$(open_about)
activate "$WINDOW"
xdotool key --clearmodifiers alt+F4
check 'wait_gone "$MAIN_TITLE"' "the main window closed"
check 'kill -0 $PROGRAM' "the program runs on while the About window is open"
check 'has_window "^About Goshawk"' "the About window stays open"
activate "$about"
xdotool key Escape
gone "$PROGRAM" "the program to end with its last window, About, closed by Escape"
check '[ "$status" = 0 ]' "the program ends with its last window, status 0, got '$status'"

finish "2 passed, 0 failed"
