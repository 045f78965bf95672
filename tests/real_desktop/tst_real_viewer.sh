#!/usr/bin/env bash
# End to end with a real viewer: mupdf, the desktop's PDF application by the user's own
# choice, opens a picked pattern in a window that takes the focus, whatever desktop the
# session names, KDE without its own opener included.
# Usage: tst_real_viewer.sh PROGRAM
program=$1
source "$(dirname "$0")/../support/xsession.sh"

cp /usr/share/applications/mupdf.desktop "$XDG_DATA_HOME/applications/"
printf '[Default Applications]\napplication/pdf=mupdf.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
start_desktop

for named in none GNOME KDE; do
    if [ "$named" = none ]; then unset XDG_CURRENT_DESKTOP; else export XDG_CURRENT_DESKTOP=$named; fi
    start_program "$program"
    xdotool key Down
    viewer=$(find_window '^Gos_Hood_1-Inch\.pdf')
    check '[ -n "$viewer" ]' "desktop $named: the viewer shows the picked pattern"
    if [ -n "$viewer" ]; then
        wait_until '[ "$(xdotool getactivewindow 2>/dev/null)" = "$viewer" ]' "desktop $named: the viewer's window to take the focus" "" windows_on_screen
        xdotool key q
        check 'wait_gone "^Gos_Hood_1-Inch\.pdf"' "desktop $named: the viewer closed before the next desktop"
    fi
    kill "$PROGRAM"
    wait "$PROGRAM" 2>/dev/null || true
done

finish "the real viewer opened and took the focus on every desktop"
