#!/usr/bin/env bash
# Without a display the program says so in one line and exits 1, without a core dump.
# Usage: tst_no_display.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c unlimited 2>/dev/null || true
failures=0
for display in unset ":4711"; do
    if [ "$display" = unset ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >out.txt 2>err.txt
    else
        env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" >out.txt 2>err.txt
    fi
    status=$?
    lines=$(wc -l <err.txt)
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q 'display' err.txt || [ -s out.txt ] || ls core* >/dev/null 2>&1; then
        echo "FAIL: DISPLAY $display: status $status, $lines lines on stderr:" >&2
        cat err.txt >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "2 passed, 0 failed"
exit "$failures"
