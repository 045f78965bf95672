#!/usr/bin/env bash
# End to end on a real X desktop: the menu opens the preview and the About window by real
# clicks, each with its own kind of frame, and a click on the About window's address reaches
# the desktop's registered browser with exactly that address.
# Usage: tst_about_link.sh PROGRAM ADDRESS
program=$1 address=$2
source "$(dirname "$0")/../support/xsession.sh"

fake_application fake-browser 'x-scheme-handler/https;x-scheme-handler/http;'
record_the_opener
start_desktop
start_program "$program"

preview=$(open_preview)
state=$(xprop -id "$preview" _NET_WM_STATE)
actions=$(xprop -id "$preview" _NET_WM_ALLOWED_ACTIONS)
check '[[ "$state" != *SKIP_TASKBAR* ]]' "the preview window has a taskbar button: $state"
check '[[ "$actions" == *MAXIMIZE* && "$actions" == *RESIZE* ]]' "the preview window can be resized and maximised: $actions"
# Both stand on their own: no window manager keeps them above another window of the program.
no_ones_transient() { ! xprop -id "$1" WM_TRANSIENT_FOR | grep -q window; }
check 'no_ones_transient "$preview"' "the preview window is no one's transient: $(xprop -id "$preview" WM_TRANSIENT_FOR)"
check '[ "$(xwininfo -id "$preview" | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}")" = 678x575 ]' "the preview's client area is 678 x 575"
# A click on the picture closes it.
click "$preview" frmExample Image1
check 'wait_gone "^Project Under Development"' "a click on the picture closes the preview"

about=$(open_about)
state=$(xprop -id "$about" _NET_WM_STATE)
check 'no_ones_transient "$about"' "the About window is no one's transient: $(xprop -id "$about" WM_TRANSIENT_FOR)"
hints=$(xprop -id "$about" WM_NORMAL_HINTS)
check '[[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]]' "the About window keeps off the taskbar: $state"
check '[[ "$hints" == *"minimum size: 418 by 321"* && "$hints" == *"maximum size: 418 by 321"* ]]' "the About window is fixed at 418 x 321: $hints"

click "$about" frmAbout lblURL
wait_for_count 1
check 'has_window "^About Goshawk"' "the About window stays open after the click"

xdotool key Escape
check 'wait_gone "^About Goshawk"' "Esc closes the About window"
check 'kill -0 $PROGRAM' "the program is still running"
# The program has handled the click, since it has handled the key after it: once what it
# started has ended, every address it handed over is here.
settled
mapfile -t handed < <(ls "$HANDED")
check '[ ${#handed[@]} -eq 1 ]' "one address handed over, got ${#handed[@]}: ${handed[*]}"
check '[[ "${handed[0]:-}" == *-fake-browser.address ]]' "the browser received it, got '${handed[0]:-}'"
check '[ "$(cat "$HANDED/${handed[0]:-none}" 2>/dev/null)" = "$address" ]' "the browser received exactly $address"

finish "the address reached the browser exactly"
