#!/usr/bin/env bash
# Runs one Qt test program of a Windows build under Wine, on the offscreen platform that
# CTest asks for: run-test.sh WINE_ENV PROGRAM [ARGS].
set -euo pipefail
source "$1"
shift
source "$(dirname "$0")/wine.sh"
unset DISPLAY WAYLAND_DISPLAY
wine_prefix_ready offscreen
# Qt's offscreen platform reads its fonts from a folder of its own: the prefix's.
export WINEQT_QPA_FONTDIR='C:\windows\Fonts'
run_qt_test "$@"
