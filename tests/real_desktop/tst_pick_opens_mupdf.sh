#!/usr/bin/env bash
# End to end with a real viewer: mupdf, registered as the PDF application of the test's own
# desktop, opens each picked pattern in a window named after its file, from the user's
# private cache, while the program goes on taking picks.
# Usage: tst_pick_opens_mupdf.sh PROGRAM DOCUMENT_DIR
program=$1 documents=$2
source "$(dirname "$0")/../support/xsession.sh"
source "$(dirname "$0")/../support/test_tables.sh"

viewer=$(command -v mupdf) || { echo "FAIL: mupdf is not installed (scripts/packages.sh lists it)" >&2; exit 1; }
# The real viewer, after a note of what it was handed.
cat >"$SESSION/bin/mupdf" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$SESSION/viewer-arguments"
exec "$viewer" "\$@"
SCRIPT
register_application mupdf 'application/pdf;'
start_desktop
start_program "$program"

# pick FILE: a Down key in the Goshawk list, with the main window in front; waits for the
# viewer's window of FILE and sets VIEWER to it.
pick() {
    activate "$WINDOW"
    xdotool key --clearmodifiers Down
    VIEWER=$(find_window "^${1//./\\.}( |$)")
}
# The Goshawk list's first two sizes.
one=Gos_Hood_${LISTED_SIZES[0]}-Inch.pdf two=Gos_Hood_${LISTED_SIZES[1]}-Inch.pdf
pick "$one"
check '[ -n "$VIEWER" ]' "a mupdf window named after $one is mapped"
first=$VIEWER
pick "$two"
check '[ -n "$VIEWER" ] && [ "$VIEWER" != "$first" ]' "the program takes the next pick: a second window for $two"
check 'xdotool getwindowname "$first" >/dev/null 2>&1' "the first viewer window is still there"
check 'kill -0 $PROGRAM' "the program is still running"
check '[ "$(xdotool getwindowname "$WINDOW" 2>/dev/null)" = "Goshawk & Red-Tailed Hawk Jessamar" ]' "the main window is still there"

mapfile -t handed <"$SESSION/viewer-arguments"
check '[ "${handed[*]}" = "$HANDOVER/$one $HANDOVER/$two" ]' "mupdf was handed the files in the private cache by absolute path, got: ${handed[*]}"
for file in "$one" "$two"; do
    check 'cmp -s "$HANDOVER/$file" "$documents/$file"' "$file arrived byte for byte"
done
check '[ "$(stat -c %a "$HANDOVER")" = 700 ]' "the cache's handover folder is 0700"

finish "mupdf showed both picked patterns"
