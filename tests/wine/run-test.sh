#!/usr/bin/env bash
# Runs one Qt test program of a Windows build under Wine: run-test.sh WINE_ENV PROGRAM [ARGS].
# Under Wine a Qt test writes its report only to a file, which is then shown on stdout.
set -euo pipefail
source "$1"
shift
source "$(dirname "$0")/wine.sh"
unset DISPLAY WAYLAND_DISPLAY
wine_prefix_ready offscreen
# Qt's offscreen platform reads its fonts from a folder of its own: the prefix's.
export WINEQT_QPA_FONTDIR='C:\windows\Fonts'
program=$1
shift
report=$(mktemp "$JESSAMAR_WINE_ROOT/report.XXXXXX")
trap 'rm -f "$report"' EXIT
status=0
"$JESSAMAR_WINE64" "$program" "$@" -o "Z:${report//\//\\},txt" || status=$?
cat "$report"
exit "$status"
