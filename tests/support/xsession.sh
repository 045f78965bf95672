# A real desktop for one test: Xvfb at 96 dpi with openbox, a private home and XDG folders,
# and fake applications registered for PDF documents (and web addresses) that copy what
# they are handed into $HANDED. Sourced by every desktop test, Linux and Wine alike, and by the
# benchmarks; cleans up on exit. The one place such tests wait, activate and click.
# A test ends at its first failure: a failed check, a wait that timed out or a command that
# failed, each with its message and what the program printed.
# shellcheck shell=bash

set -eEuo pipefail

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
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION \
    MATE_DESKTOP_SESSION_ID LXQT_SESSION_CONFIG DESKTOP QT_QPA_PLATFORM WAYLAND_DISPLAY
# When no application is registered, xdg-open tries the mailcap files (the system's
# /etc/mailcap names its PDF viewers) and then the browsers, by $BROWSER or the machine's
# list of them: neither of those answers here.
: >"$SESSION/mailcap"
export MAILCAPS=$SESSION/mailcap BROWSER=false

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$SESSION"
}
trap cleanup EXIT

# fail MESSAGE: ends the test, with the program's output and the session's logs (the
# *.err and *.log files in $SESSION). In a command substitution it ends that, and the test
# ends where the substitution's caller notices; the message is printed once.
fail() {
    if [ ! -e "$SESSION/failed" ]; then
        : >"$SESSION/failed"
        echo "FAIL: $1" >&2
        local log
        for log in "$SESSION"/*.err "$SESSION"/*.log; do
            [ -s "$log" ] || continue
            echo "--- ${log##*/} (its last 300 lines):" >&2
            tail -n 300 "$log" >&2
        done
        [ ! -d "${HANDED:-}" ] || echo "--- handed over: $(ls "$HANDED" | tr '\n' ' ')" >&2
        if [ -n "${PROGRAM:-}" ] && [ -n "$(children)" ]; then
            local pid
            echo "--- the program's running children:" >&2
            for pid in $(children); do tr '\0' ' ' <"/proc/$pid/cmdline" >&2 2>/dev/null; echo >&2; done
        fi
        if declare -F on_failure >/dev/null; then on_failure >&2; fi
    fi
    exit 1
}
trap 'fail "${BASH_SOURCE[0]##*/}, line $LINENO: \"$BASH_COMMAND\" failed"' ERR

# milliseconds: the time now, in milliseconds.
milliseconds() { echo $((${EPOCHREALTIME/./} / 1000)); }

# wait_until CONDITION WHAT [SECONDS [SAW]]: waits until CONDITION (evaluated) holds, for up
# to SECONDS ($WAIT_SECONDS, 20 unless the session sets it); then the test ends, saying that
# it waited for WHAT and, when SAW is given, what that command (evaluated) shows instead.
# CONDITION sees the caller's variables, not its arguments: a function passes those on in
# variables of its own.
WAIT_SECONDS=20
wait_until() {
    local limit=${3:-$WAIT_SECONDS}
    local deadline=$(($(milliseconds) + limit * 1000))
    until eval "$1"; do
        if [ "$(milliseconds)" -ge "$deadline" ]; then
            fail "timed out after $limit s waiting for $2${4:+$'\n'$(eval "$4" 2>&1)}"
        fi
        sleep 0.05
    done
}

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

# start_desktop: Xvfb and openbox. Xvfb runs without resetting when its last client leaves:
# a reset between one short-lived client (xprop, xdotool) and the next refuses the next.
start_desktop() {
    exec 3>"$SESSION/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset >/dev/null 2>&1 &
    PIDS+=($!)
    wait_until '[ -s "$SESSION/display" ]' "Xvfb to tell its display"
    export DISPLAY=:$(head -n1 "$SESSION/display")
    wait_until 'xprop -root >/dev/null 2>&1' "Xvfb to answer on $DISPLAY"
    XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg openbox --sm-disable >"$SESSION/openbox.log" 2>&1 &
    PIDS+=($!)
    # Openbox names its work area once it has set up the screen, after it has claimed it.
    wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA 2>/dev/null | grep -q "_NET_WORKAREA(CARDINAL) ="' \
        "openbox to manage the screen"
}

# handed_count: how many entries $HANDED holds.
handed_count() { find "$HANDED" -mindepth 1 -maxdepth 1 | wc -l; }

# wait_for_count N: waits until $HANDED holds N entries.
wait_for_count() {
    local count=$1
    wait_until '[ "$(handed_count)" -ge "$count" ]' "$count handed files"
}

# children: the processes that the program started and that have not been reaped.
children() { cat /proc/"$PROGRAM"/task/*/children 2>/dev/null || true; }

# settled: waits until every process that the program started has ended, so that what
# they hand over is all there.
settled() { wait_until '[ -z "$(children)" ]' "the processes that the program started to end"; }

# check CONDITION MESSAGE: ends the test with MESSAGE when CONDITION is false.
check() { eval "$1" || fail "$2"; }

# finish SUMMARY: ends the test that has passed every check.
finish() {
    [ ! -e "$SESSION/failed" ] || exit 1
    echo "$1"
}

# windows_named TITLE_PATTERN: prints the ids of the windows of that title, none when there
# is none. xdotool fails with an X error when a window goes away while it walks the tree
# (a viewer closing, a pop-up of Qt's): it searches again then.
windows_named() {
    local i found
    for i in $(seq 20); do
        if found=$(xdotool search --name "$1" 2>"$SESSION/search.out"); then
            printf '%s\n' "$found"
            return 0
        fi
        grep -q 'X Error' "$SESSION/search.out" || return 0
        sleep 0.02
    done
    fail "xdotool cannot search for windows: $(cat "$SESSION/search.out")"
}

# has_window TITLE_PATTERN: whether a window of that title is there.
has_window() { local found; found=$(windows_named "$1") && [ -n "$found" ]; }

# shown_window TITLE_PATTERN: prints the first window of that title that is on the screen.
shown_window() {
    local id
    for id in $(windows_named "$1"); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
}

# windows_on_screen: what a failed wait for a window saw instead: every window on the
# screen with a title or a class (not the window manager's frames), with both.
windows_on_screen() {
    local id name class shown=
    echo "the windows on the screen:"
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        class=$(xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
        [ -n "$name$class" ] || continue
        shown=yes
        printf '  %s "%s", class %s\n' "$id" "$name" "${class:-none}"
    done
    [ -n "$shown" ] || echo "  none"
}

# find_window TITLE_PATTERN [SECONDS]: waits up to SECONDS for a window of that title to be
# on the screen (mapped by the window manager, so that it takes clicks and keys); prints its
# id.
find_window() {
    local title=$1
    wait_until '[ -n "$(shown_window "$title")" ]' "a window named '$title' on the screen" "${2:-}" windows_on_screen
    shown_window "$title"
}

# wait_gone TITLE_PATTERN: waits until no window has that title.
wait_gone() {
    local title=$1
    wait_until '! has_window "$title"' "no window named '$title'" "" windows_on_screen
}

# gone PID WHAT [SECONDS]: waits for the test's child PID to end, as WHAT says (within
# SECONDS, as wait_until); sets status to its exit status.
gone() {
    local pid=$1
    wait_until '! kill -0 "$pid" 2>/dev/null' "$2" "${3:-}"
    status=0
    wait "$pid" || status=$?
}

# activate WINDOW: gives WINDOW the focus, as a taskbar or Alt+Tab does, through the window
# manager, and waits until it has it.
activate() {
    local window=$1
    xdotool windowactivate "$window" >/dev/null 2>&1 || true
    wait_until '[ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]' \
        "window $window ($(xdotool getwindowname "$window" 2>/dev/null)) to take the focus" "" \
        'echo "the active window: $(xdotool getactivewindow 2>/dev/null)"; windows_on_screen'
}

# click WINDOW FORM CONTROL: clicks the middle of CONTROL, a control or menu command of FORM
# (Varlane, frmAbout, frmExample) named as in its table, in WINDOW, a shown FORM. Where it lies
# comes from the form itself, built by control_places ($CONTROL_PLACES) with this session's
# fonts and screen.
click() {
    local window=$1 form=$2 control=$3 places=$SESSION/places-$2 at
    if [ ! -s "$places" ]; then
        "${RUN_TOOL[@]}" "${CONTROL_PLACES:?the test runs with CONTROL_PLACES set}" "$form" 2>&1 \
            | tr -d '\r' >"$places" || fail "control_places $form: $(cat "$places")"
    fi
    at=$(awk -v name="$control" '$1 == name {print $2, $3; exit}' "$places")
    [ -n "$at" ] || fail "$form has no control named $control: $(cut -d ' ' -f 1 "$places" | tr '\n' ' ')"
    # shellcheck disable=SC2086 # "X Y"
    xdotool mousemove --window "$window" $at click 1
}
# The command that runs a program of the build: the program itself here; wine.sh sets Wine.
RUN_TOOL=()

# The menu bar's commands. Each prints the id of the window it opens.
open_preview() { click "$WINDOW" Varlane Current_Project; find_window '^Project Under Development\.\.\.$'; }
open_about() { click "$WINDOW" Varlane AboutMe; find_window '^About Goshawk & Red-Tailed Hawk Jessamar\.\.\.$'; }

# The main window's title, as a pattern for xdotool.
MAIN_TITLE='^Goshawk & Red-Tailed Hawk Jessamar$'

# start_program BINARY: starts the program and waits for its main window; sets WINDOW.
start_program() {
    "$1" 2>"$SESSION/program.err" &
    PROGRAM=$!
    PIDS+=("$PROGRAM")
    WINDOW=$(find_window "$MAIN_TITLE" 60)
    activate "$WINDOW"
}
