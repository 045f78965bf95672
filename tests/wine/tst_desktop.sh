#!/usr/bin/env bash
# The Windows program under Wine on a real X desktop: the main window appears with its
# title, a pick hands the right document byte for byte to the PDF application registered in
# the test's own prefix, the About window's link hands over its address, and the About
# window has no taskbar button (Wine shows Windows' rule for an owned window as the X11
# state); Close ends the program, while the main window's close box leaves the About window
# open and the program ends with it.
# Usage: tst_desktop.sh WINE_ENV PROGRAM RECORDER DOCUMENT_DIR ADDRESS
wine_env=$1 program=$2 recorder=$3 documents=$4 address=$5
source "$(dirname "$0")/../real_desktop/xsession.sh"
source "$wine_env"
source "$(dirname "$0")/wine.sh"
wine_prefix_ready desktop
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT

# The recorder stands in for the viewer of .pdf files and for the browser. Registered for
# the whole (test's own) prefix: Wine's HKEY_CLASSES_ROOT does not see the per-user classes.
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "${path//\\/\\\\}"; }
command="\\\"$(windows_path "$recorder")\\\" \\\"$(windows_path "$HANDED")\\\" \\\"%1\\\""
cat >"$SESSION/handlers.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Classes\\.pdf]
@="JessamarTest.Document"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\JessamarTest.Document\\shell\\open\\command]
@="$command"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\https\\shell\\open\\command]
@="$command"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\http\\shell\\open\\command]
@="$command"
REG
start_desktop
"$JESSAMAR_WINE64" regedit /S "$(windows_path "$SESSION/handlers.reg" | sed 's/\\\\/\\/g')"

"$JESSAMAR_WINE64" "$program" 2>"$SESSION/program.err" &
PROGRAM=$!
PIDS+=("$PROGRAM")
WINDOW=$(timeout 60 xdotool search --sync --limit 1 --name "$MAIN_TITLE" || true)
check '[ -n "$WINDOW" ]' "the main window appears with its title"
[ -n "$WINDOW" ] || finish ""
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
sleep 1

# The Goshawk list has the focus: Down picks 1-Inch, then 1.75-Inch.
for file in Gos_Hood_1-Inch.pdf Gos_Hood_1.75-Inch.pdf; do
    xdotool key --clearmodifiers Down
    for i in $(seq 200); do [ -f "$HANDED/$file" ] && break; sleep 0.05; done
    check 'cmp -s "$HANDED/$file" "$documents/$file"' "the pick hands over $file byte for byte"
done

about=$(open_about || true)
check '[ -n "$about" ]' "the \"?\" command opens the About window"
if [ -n "$about" ]; then
    sleep 1
    check '[[ "$(xprop -id "$about" _NET_WM_STATE)" == *_NET_WM_STATE_SKIP_TASKBAR* ]]' "the About window has no taskbar button"
    check '[[ "$(xprop -id "$WINDOW" _NET_WM_STATE)" != *_NET_WM_STATE_SKIP_TASKBAR* ]]' "the main window has a taskbar button"
    # The address label: left 240, top 4320 twips, that is 16, 288 pixels.
    xdotool mousemove --window "$about" 30 294 click 1
    for i in $(seq 200); do [ -s "$HANDED/address.txt" ] && break; sleep 0.05; done
    check '[ "$(cat "$HANDED/address.txt" 2>/dev/null)" = "$address" ]' "the link hands over exactly $address, got '$(cat "$HANDED/address.txt" 2>/dev/null)'"
fi

# Close, with the About window still open (moved off the main window, which it covers):
# Command1 (3600, 1560 twips, 49 by 25 pixels) lies
# below the menu bar, about 19 pixels high in Tahoma.
[ -z "$about" ] || xdotool windowmove --sync "$about" 0 0 >/dev/null 2>&1 || true
sleep 0.5
xdotool mousemove --window "$WINDOW" 264 135 click 1
for i in $(seq 200); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.05; done
check '! kill -0 "$PROGRAM" 2>/dev/null' "Close ends the program"
check '! xdotool search --name "Jessamar" >/dev/null 2>&1' "no window is left"
status=running
kill -0 "$PROGRAM" 2>/dev/null || { status=0; wait "$PROGRAM" || status=$?; }
check '[ "$status" = 0 ]' "the program ends with status 0, got $status"

# The main window's close box, with the About window open.
"$JESSAMAR_WINE64" "$program" 2>>"$SESSION/program.err" &
PROGRAM=$!
PIDS+=("$PROGRAM")
WINDOW=$(timeout 60 xdotool search --sync --limit 1 --name "$MAIN_TITLE" || true)
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
sleep 1
about=$(open_about || true)
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
sleep 0.3
xdotool key --clearmodifiers alt+F4
sleep 1
check '! xdotool search --name "$MAIN_TITLE" >/dev/null 2>&1' "the close box closes the main window"
check 'kill -0 "$PROGRAM" 2>/dev/null && xdotool search --name "^About Goshawk" >/dev/null 2>&1' "the About window stays open, and the program with it"
xdotool windowactivate --sync "$about" >/dev/null 2>&1 || true
xdotool key Escape
for i in $(seq 200); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.05; done
check '! kill -0 "$PROGRAM" 2>/dev/null' "the program ends with its last window"

finish "the Windows program picks, links and closes under Wine"
