#!/usr/bin/env bash
# With a screen reader on a real accessibility bus: what it finds in the three windows, one
# table in screen_reader.py, what it can do there and what it is told; then picks made while
# it listens open each document once, and once for every entry passed over, and each is told
# as the list's new text; then Orca itself, driven by keys alone, says each thing once.
# Usage: tst_screen_reader.sh PROGRAM ADDRESS
program=$1 address=$2
here=$(dirname "$0")
source "$here/../support/xsession.sh"
source "$here/screen_reader.sh"
source "$here/../support/test_tables.sh"
# The Goshawk list's first three sizes ("1", "1.75", "2").
one=${LISTED_SIZES[0]}-Inch two=${LISTED_SIZES[1]}-Inch three=${LISTED_SIZES[2]}-Inch

fake_application fake-viewer 'application/pdf;'
fake_application fake-browser 'x-scheme-handler/https;x-scheme-handler/http;'
start_desktop
start_screen_reader
start_program "$program"

check '/usr/bin/python3 "$SCREEN_READER" check "$HEARD_EVENTS"' "what the screen reader finds, can do and is told"
wait_for_count 1
handed=$(ls "$HANDED")
check '[[ "$handed" == *fake-browser.address ]] && [ "$(cat "$HANDED"/*.address)" = "$address" ]' "pressing the link opens $address: $handed"
rm -f "$HANDED"/*

# The About and preview windows close; the picks go to the main window.
activate "$(find_window "^About Goshawk")"
xdotool key Escape
activate "$(find_window "^Project Under Development")"
xdotool key --clearmodifiers alt+F4
wait_gone "^(About Goshawk|Project Under Development)"
activate "$WINDOW"

expected=()
pick() { # pick DOCUMENT KEY...: presses the keys and waits for the document
    local document=$1
    shift
    xdotool key --delay 300 "$@"
    expected+=("$document")
    wait_for_count "${#expected[@]}"
}
pick "Gos_Hood_$one.pdf" alt+Down Return # from the open list
pick "Gos_Hood_$two.pdf" Down             # through the closed list
pick "Gos_Hood_$three.pdf" Down
pick "Gos_Hood_$two.pdf" Up
pick "Gos_Hood_$two.pdf" alt+Down Return  # the same size again opens it again
# A second hand-over of a pick would come within milliseconds, and before the program
# handles the click that opens About; once what it started has ended, it would be here.
open_about >/dev/null
settled
activate "$WINDOW"

mapfile -t handed < <(ls "$HANDED")
check '[ ${#handed[@]} -eq ${#expected[@]} ]' "one document for each pick, ${#expected[@]}, got ${#handed[@]}: ${handed[*]}"
for i in "${!expected[@]}"; do
    check '[[ "${handed[$i]:-}" == *"-fake-viewer-${expected[$i]}" ]]' "pick $((i + 1)) handed ${expected[$i]}, got '${handed[$i]:-}'"
done
check 'kill -0 $PROGRAM' "the program is still running"
# The same size again is no change of the list's text; a pick in the open list is told by the
# focus coming back to the list with it, not as the text changing as well.
check '/usr/bin/python3 "$SCREEN_READER" picks "$HEARD_EVENTS" "Goshawk hood size" "$two" "$three" "$two"' "each pick on the closed list is told as the list's text"
# Opened, the list tells of the entry it opens on.
before=$(wc -l <"$HEARD_EVENTS")
xdotool key alt+Down
check '/usr/bin/python3 "$SCREEN_READER" opens "$HEARD_EVENTS" "$before" "$two"' "the open list tells of its entry"
xdotool key Escape

# Orca itself, on a program started after it: what it says, by keys alone, from one table.
/usr/bin/python3 "$SCREEN_READER" press "push button" Close
gone "$PROGRAM" "the program to end on Close"
rm -f "$HANDED"/*
start_orca
start_program "$program"
export JESSAMAR_LISTED_SIZES="${LISTED_SIZES[*]}" JESSAMAR_TABS_TO_RED_TAILED_LIST=$TABS_TO_RED_TAILED_LIST \
    JESSAMAR_TABS_TO_HINT_BUTTON=$TABS_TO_HINT_BUTTON
check '/usr/bin/python3 "$SCREEN_READER" speech "$SPOKEN" "$HANDED" "$PROGRAM" "$address"' "what Orca says, by keys alone"

finish "the screen reader finds every control; every pick handed over once; Orca says each thing once"
