#!/usr/bin/env bash
# The packages for Windows users, under Wine in a fresh prefix of their own: the zip holds
# exactly the program and the libraries it loads, and the program starts from it with
# nothing else on the search path; the installer installs silently for this user, with a
# Start-menu entry, the installed program starts, and the uninstaller takes away every
# file, the entry and the registration again.
# Usage: tst_packages.sh WINE_ENV ZIP INSTALLER
wine_env=$1 zip=$2 installer=$3
source "$(dirname "$0")/../real_desktop/xsession.sh"
source "$wine_env"
source "$(dirname "$0")/wine.sh"
for f in "$zip" "$installer"; do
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
# started FOLDER: the program in FOLDER shows its main window, and is ended again.
started() {
    "$JESSAMAR_WINE64" "$1/jessamar.exe" 2>>"$SESSION/program.err" &
    local program=$! window
    window=$(timeout 60 xdotool search --sync --limit 1 --name "$MAIN_TITLE" || true)
    wineserver -k 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    [ -n "$window" ]
}
check 'started "$unpacked"' "the program starts from the unpacked zip"

"$JESSAMAR_WINE64" "$installer" /S
installed=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -type d -path '*/AppData/Local/Programs/Jessamar' | head -n 1)
link=$(find "$WINEPREFIX/drive_c/users" -type f -path '*/Start Menu/Programs/Jessamar.lnk' | head -n 1)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Jessamar'
check '[ -n "$installed" ] && [ -f "$installed/jessamar.exe" ] && [ -f "$installed/Uninstall.exe" ]' "the installer puts the program in the user's programs folder"
check 'diff <(cd "$unpacked" && find . -type f | sort) <(cd "$installed" && find . -type f ! -name Uninstall.exe | sort) >&2' "the installer puts down the zip's files"
check '[ -n "$link" ]' "the installer makes a Start-menu entry"
check '"$JESSAMAR_WINE64" reg query "$key" /v UninstallString >/dev/null 2>&1' "the installer registers its uninstaller for this user"
check 'started "$installed"' "the installed program starts"

# The uninstaller copies itself away and runs from there: wait for it to finish.
"$JESSAMAR_WINE64" "$installed/Uninstall.exe" /S
for i in $(seq 300); do [ -e "$installed" ] || [ -e "$link" ] || break; sleep 0.1; done
wineserver -w
check '[ ! -e "$installed" ]' "the uninstaller removes every file it installed: $(cd "$installed" 2>/dev/null && find . | tr "\n" " ")"
check '[ ! -e "$link" ]' "the uninstaller removes the Start-menu entry"
check '! "$JESSAMAR_WINE64" reg query "$key" >/dev/null 2>&1' "the uninstaller removes its registration"

finish "the zip and the installer put down, start and take away the program"
