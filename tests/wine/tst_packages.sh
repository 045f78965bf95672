#!/usr/bin/env bash
# The packages for Windows users, under Wine in a fresh prefix of their own, used as a user
# uses them. The zip holds exactly the program and the libraries it loads, and the program
# starts from it with nothing else on the search path. The installer of an older version
# puts the program down with a Start-menu entry whose target and icon are the program's; the
# program starts from that entry, and a pick reaches the viewer. The installer of this
# version, run while that program runs, says so and changes nothing until the program is
# closed (Cancel, or a silent run, leave everything as it was), then upgrades in place and
# starts the new program from its last page; its pages are the program's own, with the hawk
# beside the first and the last, and Escape asks before it ends. The uninstaller, run while
# the program runs, does the same (its quiet form answers its caller with status 2 and
# leaves nothing in Temp), then takes away every file, the entry, the registration and the
# program's copies of the patterns, and nothing else; run quietly, in place, it leaves its
# own file to the next sign-in.
# Usage: tst_packages.sh WINE_ENV ZIP INSTALLER OLDER_INSTALLER PROBE RECORDER DOCUMENT_DIR VERSION ADDRESS
wine_env=$1 zip=$2 installer=$3 older=$4 probe=$5 recorder=$6 documents=$7 version=$8 address=$9
source "$(dirname "$0")/../support/xsession.sh"
source "$wine_env"
source "$(dirname "$0")/wine.sh"
for f in "$zip" "$installer" "$older"; do
    [ -f "$f" ] || { echo "FAIL: $f is missing: build the windows_packages target first" >&2; exit 1; }
done
rm -rf "$JESSAMAR_WINE_ROOT/packages"
wine_prefix_ready packages
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; cleanup' EXIT
# Only what a package brings: none of the build's DLL folders.
unset WINEPATH

# imports FILE: the DLLs that FILE links, in lower case.
imports() { x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ {print tolower($3)}'; }
mkdir "$SESSION/zip"
(cd "$SESSION/zip" && cmake -E tar xf "$zip")
unpacked=$(echo "$SESSION"/zip/*)
mapfile -t shipped < <(cd "$unpacked" && find . -maxdepth 1 -name '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z' | sort)
# What the program and its plugins load, followed through the shipped DLLs.
needed=() queue=("$unpacked/jessamar.exe" "$unpacked"/*/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]} queue=("${queue[@]:1}")
    for dll in $(imports "$file"); do
        path=$(find "$unpacked" -maxdepth 1 -iname "$dll" | head -n 1)
        if [ -n "$path" ] && [[ " ${needed[*]} " != *" $dll "* ]]; then needed+=("$dll"); queue+=("$path"); fi
        # api-ms-win-*: the sets of Windows' own interfaces, which Windows resolves itself.
        [ -n "$path" ] || [[ "$dll" == api-ms-win-* ]] || [ -f "$WINEPREFIX/drive_c/windows/system32/$dll" ] \
            || check false "$(basename "$file") needs $dll, which is neither shipped nor part of Windows"
    done
done
check '[ "$(printf "%s\n" "${needed[@]}" | sort | tr "\n" " ")" = "${shipped[*]} " ]' "the zip ships exactly the DLLs that are loaded: shipped ${shipped[*]}, loaded ${needed[*]}"
check '! (cd "$unpacked" && find . -type f ! -iname "*.dll" ! -name jessamar.exe | grep .)' "the zip holds the program and DLLs only"

start_desktop
register_recorder "$recorder"

user=$(whoami)
profile=$WINEPREFIX/drive_c/users/$user
installed=$profile/AppData/Local/Programs/Jessamar
link=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Jessamar.lnk
copies=$profile/AppData/Local/jessamar
program_name='C:\users\'"$user"'\AppData\Local\Programs\Jessamar\jessamar.exe'
link_name='C:\users\'"$user"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\Jessamar.lnk'
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Jessamar'
probe() { "$JESSAMAR_WINE64" "$probe" "$@"; }

# started FOLDER: the program in FOLDER shows its main window, and is ended again.
started() {
    "$JESSAMAR_WINE64" "$1/jessamar.exe" 2>>"$SESSION/program.err" &
    local program=$! window
    window=$(find_window "$MAIN_TITLE" 120)
    wineserver -k 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    [ -n "$window" ]
}
check 'started "$unpacked"' "the program starts from the unpacked zip"

# state: what the installation is, to see that a refused run changed nothing: every file
# with its bytes, the registration, the Start-menu entry and the program's copies.
state() {
    (cd "$installed" 2>/dev/null && find . -type f -exec sha256sum {} + | sort)
    "$JESSAMAR_WINE64" reg query "$key" 2>/dev/null | tr -d '\r' | sort
    [ ! -f "$link" ] || sha256sum <"$link"
    (cd "$copies" 2>/dev/null && find . -type f -exec sha256sum {} + | sort)
}
# unchanged WHAT: the state is still the one saved in $before; if not, says what changed.
unchanged() {
    local now
    now=$(state)
    check '[ "$now" = "$before" ]' "$1$(diff <(echo "$before") <(echo "$now") | sed 's/^/ | /')"
}
# registry KEY NAME: the value NAME of KEY; value NAME: of the uninstall entry.
registry() { "$JESSAMAR_WINE64" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" 'index($0, "    " name "    ") == 1 {sub(/^ +[^ ].*    REG_[A-Z_]+    /, ""); print}'; }
value() { registry "$key" "$1"; }

# dialog TEXT: waits for a shown window with a control that reads TEXT, another one than
# the dialog last found when that was answered and closed, and sets DIALOG to what the probe
# reports of it and DIALOG_WINDOW to its X window.
dialog() {
    local text=$1 answered=${ANSWERED:-}
    DIALOG= DIALOG_WINDOW=
    wait_until 'DIALOG=$(probe dialog "$text" | tr -d "\r") && [ "$(sed -n "s/^xid=//p" <<<"$DIALOG")" != "$answered" ]' "a window that says \"$text\"" 120 windows_on_screen
    DIALOG_WINDOW=$(sed -n 's/^xid=//p' <<<"$DIALOG")
    ANSWERED=
}

# answer KEY [closes]: presses KEY in the dialog last found; with "closes", that dialog goes.
answer() {
    activate "$DIALOG_WINDOW"
    xdotool key --clearmodifiers "$1"
    [ "${2:-}" != closes ] || ANSWERED=$DIALOG_WINDOW
}

# in_background PROGRAM ARGS: runs a Windows program, its exit status in $SESSION/status.
in_background() {
    rm -f "$SESSION/status"
    (
        status=0
        "$JESSAMAR_WINE64" "$@" || status=$?
        echo "$status" >"$SESSION/status"
    ) &
}
# ended_with STATUS WHAT: waits for the program of in_background to end with STATUS.
ended_with() {
    local expected=$1
    wait_until '[ -s "$SESSION/status" ]' "$2 to end" 120
    check '[ "$(cat "$SESSION/status")" = "$expected" ]' "$2 ends with status $expected, got $(cat "$SESSION/status")"
}

# The uninstaller copies itself away and runs from there, as Un.exe.
uninstaller_ended() { wait_until '! probe process Un.exe' "the uninstaller to end" 120; }

# program_shown: waits for the main window of the installed program; sets WINDOW.
program_shown() {
    WINDOW=$(find_window "$MAIN_TITLE" 120)
    check '[[ "$(tr "\0" " " </proc/"$(xdotool getwindowpid "$WINDOW")"/cmdline)" == "$program_name"* ]]' "the program runs from $program_name"
}

# pick FILE: the first Down in the Goshawk list hands FILE to the viewer.
pick() {
    local file=$1
    rm -f "$HANDED/$file"
    activate "$WINDOW"
    xdotool key --clearmodifiers Down
    wait_until '[ -f "$HANDED/$file" ]' "a pick to hand over $file"
    check 'cmp -s "$HANDED/$file" "$documents/$file"' "the pick hands over $file byte for byte"
}

# close_program: Close ends the program.
close_program() {
    activate "$WINDOW"
    click "$WINDOW" Varlane Command1
    wait_gone "$MAIN_TITLE"
}

# The older version, installed without a question.
"$JESSAMAR_WINE64" "$older" /S
check '[ -f "$installed/jessamar.exe" ] && [ -f "$installed/Uninstall.exe" ]' "the installer puts the program in the user's programs folder"
check '[ -f "$installed/read-me-0.9.txt" ] && [ "$(value DisplayVersion)" = 0.9 ]' "the older version is installed"
shortcut=$(probe shortcut "$link_name" 2>/dev/null | tr -d '\r' || true)
check '[ "$(sed -n "s/^target=//p" <<<"$shortcut")" = "$program_name" ]' "the Start-menu entry starts the installed program: $shortcut"
check '[ "$(sed -n "s/^icon=//p" <<<"$shortcut")" = "$program_name,0" ]' "the Start-menu entry shows the program's icon"
check '[ -n "$(sed -n "s/^description=//p" <<<"$shortcut")" ]' "the Start-menu entry has a description"

# Started from the Start-menu entry, as Windows starts it.
"$JESSAMAR_WINE64" start "$link_name"
program_shown
pick Gos_Hood_1-Inch.pdf

# The upgrade while the older program runs: a silent run refuses and changes nothing.
before=$(state)
status=0
"$JESSAMAR_WINE64" "$installer" /S || status=$?
check '[ "$status" = 2 ]' "a silent install while the program runs refuses, with status 2, got $status"
unchanged "a refused silent install changes nothing"
# The user is asked to close it; Cancel ends the installer, and nothing has changed.
in_background "$installer"
dialog "is running" && check 'grep -q "Close Jessamar, then choose Retry" <<<"$DIALOG"' "the installer asks to close the program: $DIALOG"
answer Escape
ended_with 2 "the installer, cancelled,"
unchanged "a cancelled install changes nothing"
check 'has_window "$MAIN_TITLE"' "the program still runs"
# Retry while it still runs asks again; once it is closed, Retry goes on, to the installed
# version's folder, and the last page offers to run the program.
in_background "$installer"
dialog "is running"
answer alt+r closes
dialog "is running"
close_program
answer alt+r
dialog "Welcome to Jessamar Setup"
check 'grep -q "|picture 164x314" <<<"$DIALOG"' "the first page shows the hawk beside its text: $DIALOG"
check '! grep -qi nullsoft <<<"$DIALOG"' "the first page does not name the tool: $DIALOG"
# Escape asks first; No goes back to the page.
answer Escape
dialog "Are you sure you want to quit Jessamar Setup?"
answer n closes
dialog "Welcome to Jessamar Setup"
answer Return
dialog "Destination Folder"
check 'grep -q "^control=Static|Jessamar $version *$" <<<"$DIALOG" && ! grep -qi nullsoft <<<"$DIALOG"' "the pages' foot names the program, not the tool: $DIALOG"
check 'grep -qxF "control=Edit|${program_name%jessamar.exe}" <<<"$DIALOG"' "the upgrade goes to the installed version's folder"
answer Return
dialog "Run Jessamar"
check 'grep -qxF "control=Button|&Run Jessamar|checked" <<<"$DIALOG"' "the last page offers to run the program, ticked"
check 'grep -q "|picture 164x314" <<<"$DIALOG"' "the last page shows the hawk: $DIALOG"
answer Return
ended_with 0 "the installer"
program_shown

check 'diff <(cd "$unpacked" && find . -type f | sort) <(cd "$installed" && find . -type f ! -name Uninstall.exe | sort) >&2' "the upgrade leaves the zip's files, and no file of the older version"
check 'diff -r -x Uninstall.exe "$unpacked" "$installed" >&2' "the upgrade puts down this version's files"
size=$(cd "$unpacked" && find . -type f -printf '%s\n' | awk '{s += $1} END {printf "0x%x", int((s + 1023) / 1024)}')
for entry in "DisplayName=Jessamar" "DisplayVersion=$version" "Publisher=Talon Creek" \
    "DisplayIcon=$program_name,0" "EstimatedSize=$size" "NoModify=0x1" "NoRepair=0x1" \
    "UninstallString=\"${program_name%jessamar.exe}Uninstall.exe\"" "URLInfoAbout=$address" "HelpLink=$address" \
    "QuietUninstallString=\"${program_name%jessamar.exe}Uninstall.exe\" /S _?=${program_name%\\jessamar.exe}"; do
    check '[ "$(value "${entry%%=*}")" = "${entry#*=}" ]' "the uninstall entry has ${entry%%=*} ${entry#*=}, got '$(value "${entry%%=*}")'"
done
pick Gos_Hood_1-Inch.pdf

# The uninstaller while the program runs: a silent run and Cancel change nothing. The
# entry's quiet command, run as a caller runs it, says so with its status.
echo "the user's own notes" >"$copies/notes.txt"
before=$(state)
temp=$("$JESSAMAR_WINE64" winepath -u "$("$JESSAMAR_WINE64" cmd /c echo %TEMP% | tr -d '\r')" | tr -d '\r')
in_temp=$(ls -A "$temp")
status=0
probe run "$(value QuietUninstallString)" || status=$?
check '[ "$status" = 2 ]' "the quiet uninstall while the program runs refuses, with status 2, got $status"
unchanged "a refused quiet uninstall changes nothing"
check '[ "$(ls -A "$temp")" = "$in_temp" ]' "a refused quiet uninstall leaves nothing in Temp: $(ls -A "$temp" | tr "\n" " ")"
"$JESSAMAR_WINE64" "$installed/Uninstall.exe" /S
uninstaller_ended
unchanged "a silent uninstall while the program runs changes nothing"
"$JESSAMAR_WINE64" "$installed/Uninstall.exe"
dialog "is running" && check 'grep -q "Close Jessamar, then choose Retry to uninstall it" <<<"$DIALOG"' "the uninstaller asks to close the program: $DIALOG"
answer Escape
uninstaller_ended
unchanged "a cancelled uninstall changes nothing"
# Closed, and Retry: the uninstaller goes on and takes the program away.
"$JESSAMAR_WINE64" "$installed/Uninstall.exe"
dialog "is running"
close_program
answer alt+r
dialog "Click Uninstall to start"
answer Return
dialog "Uninstall was completed successfully."
answer Return
uninstaller_ended
check '[ ! -e "$installed" ]' "the uninstaller removes every file it installed: $(cd "$installed" 2>/dev/null && find . | tr "\n" " ")"
check '[ ! -e "$link" ]' "the uninstaller removes the Start-menu entry"
check '! "$JESSAMAR_WINE64" reg query "$key" >/dev/null 2>&1' "the uninstaller removes its registration"
check '[ "$(ls -A "$copies")" = notes.txt ]' "the uninstaller removes the program's copies of the patterns, and only them: $(ls -A "$copies" | tr "\n" " ")"
check '! find "$profile" -iname "*jessamar*" ! -path "$copies" | grep .' "nothing else of the program is left in the user's folders"

# Installed again and taken away by the quiet command, which waits and answers 0: in use
# until it ends, the uninstaller's own file is left to the next sign-in, whose task (run
# here as Windows runs it; Wine runs no such task) takes it and the folder away.
"$JESSAMAR_WINE64" "$installer" /S
status=0
probe run "$(value QuietUninstallString)" || status=$?
check '[ "$status" = 0 ]' "the quiet uninstall ends with status 0, got $status"
check '[ "$(ls -A "$installed" 2>/dev/null)" = Uninstall.exe ]' "the quiet uninstall takes away every file but its own: $(ls -A "$installed" 2>/dev/null | tr "\n" " ")"
check '! "$JESSAMAR_WINE64" reg query "$key" >/dev/null 2>&1' "the quiet uninstall removes its registration"
task=$(registry 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' "Jessamar uninstaller")
check '[ -n "$task" ]' "the quiet uninstall leaves a task for the next sign-in"
probe run "$task"
check '[ ! -e "$installed" ]' "the next sign-in takes away the uninstaller and its folder"

finish "the zip and the installer put down, start, upgrade and take away the program, never while it runs"
