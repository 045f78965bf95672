#!/usr/bin/env bash
# End to end on a real X desktop: real key presses pick every reachable size of both lists,
# and the desktop's registered PDF application receives exactly each pattern's bytes.
# Usage: tst_pick_opens_viewer.sh PROGRAM DOCUMENT_DIR
program=$1 documents=$2
source "$(dirname "$0")/../support/xsession.sh"
source "$(dirname "$0")/../support/test_tables.sh"

fake_application fake-viewer 'application/pdf;'
record_the_opener
start_desktop

# A link planted at a handover name must be replaced, never followed.
mkdir -p "$HOME/.cache" && mkdir -m 0700 "$HANDOVER"
echo "the user's own file" >"$SESSION/victim"
ln -s "$SESSION/victim" "$HANDOVER/Gos_Hood_1-Inch.pdf"

start_program "$program"

expected=()
count=0
pick() { # pick KEY FILE
    xdotool key --clearmodifiers "$1"
    count=$((count + 1))
    expected+=("$2")
    wait_for_count "$count"
}
for size in "${LISTED_SIZES[@]}"; do pick Down "Gos_Hood_$size-Inch.pdf"; done
for i in $(seq "$TABS_TO_RED_TAILED_LIST"); do xdotool key Tab; done
for size in "${LISTED_SIZES[@]}"; do pick Down "Red-Tailed_Hood_$size-Inch.pdf"; done
# The About window opens only once the program has handled every key before the click; once
# what it started has ended, every document it handed over is here.
open_about >/dev/null
settled

mapfile -t handed < <(ls "$HANDED")
check '[ ${#handed[@]} -eq ${#expected[@]} ]' "${#expected[@]} documents handed over, got ${#handed[@]}: ${handed[*]}"
for i in "${!expected[@]}"; do
    file=${handed[$i]:-}
    check '[[ "$file" == *"-fake-viewer-${expected[$i]}" ]]' "pick $((i + 1)) handed ${expected[$i]}, got '$file'"
    check 'cmp -s "$HANDED/$file" "$documents/${expected[$i]}"' "${expected[$i]} arrived byte for byte"
done

check '[ "$(stat -c %a "$HANDOVER")" = 700 ]' "handover folder is 0700"
for f in "$HANDOVER"/*; do
    check '[ -f "$f" ] && [ ! -L "$f" ] && [ "$(stat -c %a "$f")" = 600 ]' "$(basename "$f") is a plain 0600 file"
done
check '[ "$(cat "$SESSION/victim")" = "the user'"'"'s own file" ]' "the planted link's target is untouched"
check '[ "$(ls -A "$HANDOVER" | wc -l)" -eq ${#expected[@]} ]' "one handover file per picked document, nothing left over"
check 'kill -0 $PROGRAM' "the program is still running"
check '[ ! -s "$SESSION/program.err" ]' "the program printed nothing, got: $(cat "$SESSION/program.err")"

finish "${#expected[@]} picks handed over exactly"
