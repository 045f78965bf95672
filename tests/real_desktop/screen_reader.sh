# A screen reader on the test's desktop: a private session bus carrying the accessibility
# bus, the program told to speak to it, and a client that listens for the events a screen
# reader speaks from, as one does, and writes them to $HEARD_EVENTS. Sourced after xsession.sh.
# shellcheck shell=bash

SCREEN_READER=$(dirname "${BASH_SOURCE[0]}")/screen_reader.py
HEARD_EVENTS=$SESSION/heard

# start_screen_reader: call after start_desktop and before start_program.
start_screen_reader() {
    dbus-daemon --session --nofork --address="unix:path=$SESSION/session-bus" >/dev/null 2>&1 &
    PIDS+=($!)
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$SESSION/session-bus
    wait_until '[ -S "$SESSION/session-bus" ]' "the session bus"
    # The bus launcher reads its settings' schemas from the system's folders.
    XDG_DATA_DIRS=/usr/share /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    PIDS+=($!)
    wait_until 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1' \
        "the accessibility bus"
    /usr/bin/python3 "$SCREEN_READER" listen "$SESSION/listening" "$HEARD_EVENTS" 2>>"$SESSION/screen-reader.err" &
    PIDS+=($!)
    wait_until '[ -s "$SESSION/listening" ]' "the screen reader client to listen"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# start_orca: Orca itself on the session's accessibility bus, without a speech server, its
# speech written to $SPOKEN as it would say it. Call after start_screen_reader and before
# start_program: Orca finds only programs that start after it.
SPOKEN=$SESSION/orca-debug.out
start_orca() {
    XDG_DATA_DIRS=/usr/share GSETTINGS_BACKEND=memory SPEECHD_CMD=/bin/false \
        /usr/bin/python3 "$SCREEN_READER" orca "$SPOKEN" 2>>"$SESSION/orca.err" &
    PIDS+=($!)
    wait_until 'grep -q "SPEECH OUTPUT: .Screen reader on" "$SPOKEN" 2>/dev/null' "Orca to start" 60
}
