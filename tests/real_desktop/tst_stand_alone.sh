#!/usr/bin/env bash
# End to end on a real X desktop: the About and preview windows stand on their own beside the
# main window. Activated through the window manager, as a taskbar button or Alt+Tab does it,
# the main window comes to the top over an open About window, which covers it wholly
# otherwise, and the pointer reaches its controls: a list, and "Close", which ends the program
# at once with every window.
# Usage: tst_stand_alone.sh PROGRAM
program=$1
source "$(dirname "$0")/../support/xsession.sh"

fake_application fake-viewer 'application/pdf;'
start_desktop
start_program "$program"

# The client ids of the program's windows, from the bottom of the window manager's stack up.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r id; do echo $((id)); done; }
# on_top ID: whether the window manager has that window above every other.
on_top() { [ "$(stacking | tail -n 1)" = "$1" ]; }
# holds_within CONDITION SECONDS: whether CONDITION comes to hold within SECONDS, polled every
# 50 ms.
holds_within() {
    local i
    for i in $(seq $(($2 * 20))); do eval "$1" && return 0; sleep 0.05; done
    return 1
}

# centre_offset ID: how far the centre of the window with its frame lies from the screen's
# (1280 x 1024), in pixels, the larger of the two axes.
centre_offset() {
    local x y w h
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    local left right top bottom
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
    local dx=$(((x - left + (w + left + right) / 2) - 640)) dy=$(((y - top + (h + top + bottom) / 2) - 512))
    echo $((${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}))
}

about=$(open_about)
check 'holds_within "on_top $about" 5' "About comes up on top of the main window: $(stacking | tr '\n' ' ')"
# Without a parent to be placed over, About still opens centred on the screen.
check '[ "$(centre_offset "$about")" -le 8 ]' "About opens centred on the screen, $(centre_offset "$about") pixels off"
activate "$WINDOW"
check 'holds_within "on_top $WINDOW" 5' "activated, the main window comes up over About: $(stacking | tr '\n' ' ')"
check 'has_window "^About Goshawk"' "About stays open beside it"

# About covers the Red-Tailed Hawk list unless the main window is on top. A click there opens the list (one more
# window of the program's shows) and gives it the focus; Escape closes it again and Down
# picks its first size.
shown() { xdotool search --onlyvisible --class jessamar 2>/dev/null | wc -l; }
before=$(shown)
click "$WINDOW" Varlane Combo2
check 'holds_within "[ \$(shown) -gt $before ]" 5' "a click on the Red-Tailed Hawk list opens it"
xdotool key Escape
check 'holds_within "[ \$(shown) -eq $before ]" 5' "Escape closes the Red-Tailed Hawk list"
xdotool key Down
wait_for_count 1
check '[[ "$(ls "$HANDED")" == *-fake-viewer-Red-Tailed_Hood_1-Inch.pdf ]]' "the click reached the Red-Tailed Hawk list: $(ls "$HANDED")"

# "Close" with About and the preview open, the main window
# activated first: every window goes at once, and the program ends.
open_preview >/dev/null
activate "$about"
activate "$WINDOW"
check 'holds_within "on_top $WINDOW" 5' "activated, the main window comes up over About and the preview: $(stacking | tr '\n' ' ')"
click "$WINDOW" Varlane Command1
check 'holds_within "! has_window \"Jessamar|Project Under Development\"" 1' "Close takes every window away within a second: $(windows_named "Jessamar|Project Under Development")"
gone "$PROGRAM" "the program to end" 10
check '[ "$status" = 0 ]' "the program ends with status 0, got $status"

finish "the main window comes to the top through the window manager and Close ends the program"
