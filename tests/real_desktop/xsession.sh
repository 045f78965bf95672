# A real desktop for one test: Xvfb at 96 dpi with openbox, a private home and XDG folders,
# and fake applications registered for PDF documents (and web addresses) that copy what
# they are handed into $HANDED. Sourced by the desktop tests; cleans up on exit.
# shellcheck shell=bash

set -euo pipefail

SESSION=$(mktemp -d "${TMPDIR:-/tmp}/jessamar-desktop.XXXXXX")
HANDED=$SESSION/handed
mkdir -p "$HANDED" "$SESSION/data/applications" "$SESSION/config" "$SESSION/bin"
mkdir -m 0700 "$SESSION/run" "$SESSION/home"
# A home of its own, whose cache (the default one, $HOME/.cache) receives the handover files.
export HOME=$SESSION/home XDG_RUNTIME_DIR=$SESSION/run XDG_DATA_HOME=$SESSION/data XDG_CONFIG_HOME=$SESSION/config
unset XDG_CACHE_HOME XDG_STATE_HOME
HANDOVER=$HOME/.cache/jessamar
# No session bus: the machine's is not the test's, and an address where nothing listens
# keeps a library from starting one of its own.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$SESSION/no-bus
# Nothing of the machine's own desktop: no system-wide applications or default choices, only
# the shared MIME database, which tells a PDF by its name. The window manager alone gets the
# system's folders, for its theme and settings.
mkdir -p "$SESSION/system-data" "$SESSION/system-config"
ln -s /usr/share/mime "$SESSION/system-data/mime"
export XDG_DATA_DIRS=$SESSION/system-data XDG_CONFIG_DIRS=$SESSION/system-config
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION QT_QPA_PLATFORM WAYLAND_DISPLAY

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$SESSION"
}
trap cleanup EXIT

# register_application NAME MIMETYPES: makes the program $SESSION/bin/NAME, already
# written, the desktop's application for those types.
register_application() {
    local name=$1 types=$2
    chmod +x "$SESSION/bin/$name"
    cat >"$XDG_DATA_HOME/applications/$name.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=$name
Exec=$SESSION/bin/$name %u
MimeType=$types
NoDisplay=true
DESKTOP
    local type
    [ -f "$XDG_CONFIG_HOME/mimeapps.list" ] || echo '[Default Applications]' >"$XDG_CONFIG_HOME/mimeapps.list"
    IFS=';' read -ra list <<<"$types"
    for type in "${list[@]}"; do
        [ -n "$type" ] && echo "$type=$name.desktop" >>"$XDG_CONFIG_HOME/mimeapps.list"
    done
}

# fake_application NAME MIMETYPES: registers a program that records what it was handed.
fake_application() {
    fake_program "$1"
    register_application "$1" "$2"
}

# fake_program NAME: makes $SESSION/bin/NAME, a program that records what it was handed.
fake_program() {
    local name=$1
    cat >"$SESSION/bin/$name" <<SCRIPT
#!/bin/sh
# Records the file (a copy) or the address it was handed, named so that they sort in order.
stamp=\$(date +%s%N)
if [ -f "\$1" ]; then cp "\$1" "$HANDED/\$stamp-$name-\$(basename "\$1")"; else printf '%s\n' "\$1" >"$HANDED/\$stamp-$name.address"; fi
SCRIPT
    chmod +x "$SESSION/bin/$name"
}

# record_the_opener: puts a recording xdg-open first on the PATH, so that a test sees
# whether a file or an address went the direct way or through the desktop's opener. The
# machine's own PATH, with the real xdg-open, stays in MACHINE_PATH.
record_the_opener() {
    fake_program xdg-open
    export MACHINE_PATH=$PATH PATH=$SESSION/bin:$PATH
}

start_desktop() {
    exec 3>"$SESSION/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
    PIDS+=($!)
    local i
    for i in $(seq 100); do [ -s "$SESSION/display" ] && break; sleep 0.05; done
    export DISPLAY=:$(head -n1 "$SESSION/display")
    XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >/dev/null 2>&1 &
    PIDS+=($!)
    for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
    sleep 0.3 # openbox still settles in for a moment after it claims the screen
}

# wait_for_count N: waits up to 10 s until $HANDED holds N entries.
wait_for_count() {
    local i
    for i in $(seq 200); do
        [ "$(ls "$HANDED" | wc -l)" -ge "$1" ] && return 0
        sleep 0.05
    done
    echo "FAIL: expected $1 handed files, found $(ls "$HANDED" | wc -l)" >&2
    return 1
}

# check CONDITION MESSAGE: counts a failure, with its message, when CONDITION is false.
failures=0
check() { if ! eval "$1"; then echo "FAIL: $2" >&2; failures=$((failures + 1)); fi; }

# finish SUMMARY: ends the test, with the program's messages when anything failed.
finish() {
    if [ "$failures" -ne 0 ]; then
        cat "$SESSION/program.err" >&2
        echo "$failures failed" >&2
        exit 1
    fi
    echo "$1"
}

# windows_named TITLE_PATTERN: prints the ids of the windows of that title, none when there
# is none. xdotool fails with an X error when a window goes away while it walks the tree
# (a viewer closing, a pop-up of Qt's): it searches again then.
windows_named() {
    local i found
    for i in $(seq 20); do
        if found=$(xdotool search --name "$1" 2>"$SESSION/search.err"); then
            printf '%s\n' "$found"
            return 0
        fi
        grep -q 'X Error' "$SESSION/search.err" || return 0
        sleep 0.02
    done
    cat "$SESSION/search.err" >&2
    return 1
}

# has_window TITLE_PATTERN: whether a window of that title is there.
has_window() { local found; found=$(windows_named "$1") && [ -n "$found" ]; }

# find_window TITLE_PATTERN [SECONDS]: waits up to SECONDS (10) for a window of that title;
# prints its id.
find_window() {
    local i found
    for i in $(seq $((${2:-10} * 20))); do
        found=$(windows_named "$1") || return 1
        if [ -n "$found" ]; then
            echo "${found%%$'\n'*}"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# wait_gone TITLE_PATTERN: waits up to 5 s until no window has that title.
wait_gone() {
    local i
    for i in $(seq 100); do has_window "$1" || return 0; sleep 0.05; done
    return 1
}

# The menu bar's commands, in client coordinates of the main window (Liberation Sans at
# 8.25 pt): "Current Project..." spans about 8 to 92 pixels, "?" about 100 to 120. Each
# prints the id of the window it opens.
open_preview() { xdotool mousemove --window "$WINDOW" 40 9 click 1; find_window '^Project Under Development\.\.\.$'; }
open_about() { xdotool mousemove --window "$WINDOW" 110 9 click 1; find_window '^About Goshawk & Red-Tailed Hawk Jessamar\.\.\.$'; }

# The main window's title, as a pattern for xdotool.
MAIN_TITLE='^Goshawk & Red-Tailed Hawk Jessamar$'

# start_program BINARY: starts the program and waits for its main window; sets WINDOW.
start_program() {
    "$1" 2>"$SESSION/program.err" &
    PROGRAM=$!
    PIDS+=("$PROGRAM")
    WINDOW=$(find_window "$MAIN_TITLE" 60)
    xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    sleep 0.3
}
