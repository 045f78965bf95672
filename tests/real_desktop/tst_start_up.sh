#!/usr/bin/env bash
# Start-up in a session that cannot give the program what it needs, or gives it something
# odd: within a deadline the program shows its window, or ends with status 1 and one line
# that says why; never a signal or a hang. Once the window is up, picks work.
# Usage: tst_start_up.sh PROGRAM
program=$1
source "$(dirname "$0")/../support/xsession.sh"

fake_application fake-viewer 'application/pdf;'
start_desktop

# outcome [KIB]: starts the program with that address space limit (ulimit -v) and the
# variables exported now, and sets RESULT to what came of it within 20 s: "window" (its
# main window on the screen, the program still running a second later, past the first
# paint's warm-up), "status N: " and what it wrote to standard error, or "no window and no
# end". STARTED is its pid, left running after "window".
outcome() {
    (ulimit -v "${1:-unlimited}" && exec "$program") 2>"$SESSION/start.err" &
    STARTED=$!
    PIDS+=("$STARTED")
    local deadline=$(($(milliseconds) + 20000)) status=0
    RESULT="no window and no end"
    while [ "$(milliseconds)" -lt "$deadline" ]; do
        if [ -n "$(window_of "$STARTED")" ]; then
            sleep 1
            kill -0 "$STARTED" 2>/dev/null && RESULT=window && return
        fi
        if ! kill -0 "$STARTED" 2>/dev/null; then
            wait "$STARTED" || status=$?
            RESULT="status $status: $(cat "$SESSION/start.err")"
            return
        fi
        sleep 0.05
    done
}
window_of() { xdotool search --onlyvisible --pid "$1" --name "$MAIN_TITLE" 2>/dev/null | head -n 1; }
stop_started() { kill -9 "$STARTED" 2>/dev/null || true; wait "$STARTED" 2>/dev/null || true; }
# A start that cannot work says so in one line, with status 1.
said_why() {
    [ "${RESULT%%:*}" = "status 1" ] && [ "$(wc -l <"$SESSION/start.err")" -eq 1 ] \
        && grep -q '^jessamar: cannot start ' "$SESSION/start.err"
}

# Address space limits, in MiB, from where Qt's D-Bus thread cannot start (about 96) through
# the band where GIO ran out of memory in the warm-up (about 240); the loader itself needs
# about 80. The sanitizer's shadow memory needs far more than any of them.
if ! ldd "$program" | grep -q libasan; then
    for mib in 80 96 112 128 160 192 224 232 236 240 244 248 256 288 320; do
        outcome $((mib * 1024))
        stop_started
        check '[ "$RESULT" = window ] || said_why' "at ulimit -v $mib MiB: a window or status 1 with one line, got: $RESULT"
    done
fi

# pick_twice WINDOW: two picks 0.3 s apart, which both reach the viewer within a few seconds.
pick_twice() {
    local before
    before=$(handed_count)
    activate "$1"
    xdotool key --clearmodifiers Down
    sleep 0.3
    xdotool key --clearmodifiers Down
    wait_until '[ "$(handed_count)" -ge $((before + 2)) ]' "two picks 0.3 s apart to reach the viewer" 5
}

# A session bus that takes connections and never answers, and one that has been stopped.
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(64)
while True: time.sleep(60)' "$SESSION/silent-bus" &
PIDS+=($!)
dbus-daemon --session --nofork --address="unix:path=$SESSION/stopped-bus" --print-address=1 >"$SESSION/stopped-bus.out" 2>"$SESSION/stopped-bus.log" &
stopped=$!
PIDS+=("$stopped")
wait_until '[ -S "$SESSION/silent-bus" ] && [ -s "$SESSION/stopped-bus.out" ]' "the two buses to listen"
kill -STOP "$stopped"
for bus in silent-bus stopped-bus; do
    DBUS_SESSION_BUS_ADDRESS=unix:path=$SESSION/$bus outcome
    check '[ "$RESULT" = window ]' "with a $bus: the window, got: $RESULT"
    pick_twice "$(window_of "$STARTED")"
    stop_started
done
kill -CONT "$stopped"

# A log that is a FIFO no one reads: refused, in one line that says why.
mkfifo "$SESSION/log.fifo"
JESSAMAR_LOG=$SESSION/log.fifo outcome
check '[ "$RESULT" = window ]' "with a FIFO for a log: the window, got: $RESULT"
check '[ "$(cat "$SESSION/start.err")" = "jessamar: cannot write the log to $SESSION/log.fifo: not a file, a terminal or a device" ]' \
    "the FIFO refused in one line, got: $(cat "$SESSION/start.err")"
stop_started

# Two programs sharing one log, picking in turns, keep each other's lines: three a pick.
export JESSAMAR_LOG=$SESSION/shared.log
outcome
check '[ "$RESULT" = window ]' "the first program's window, got: $RESULT"
first=$STARTED
outcome
check '[ "$RESULT" = window ]' "the second program's window, got: $RESULT"
second=$STARTED
for turn in 1 2; do
    for pid in "$first" "$second"; do
        before=$(handed_count)
        activate "$(window_of "$pid")"
        xdotool key --clearmodifiers Down
        wait_until '[ "$(handed_count)" -gt "$before" ]' "the pick in program $pid to reach the viewer"
    done
done
lines() { grep -c '^jessamar\.' "$JESSAMAR_LOG" || true; }
wait_until '[ "$(lines)" -ge 12 ]' "twelve lines in the shared log" 5 'echo "the log holds $(lines):"; cat "$JESSAMAR_LOG"'
check '[ "$(wc -l <"$JESSAMAR_LOG")" -eq 12 ]' "the shared log holds the twelve lines alone: $(cat "$JESSAMAR_LOG")"
for pid in "$first" "$second"; do kill "$pid"; done

finish "start-up: every limit, both silent buses, the FIFO log and the shared log passed"
