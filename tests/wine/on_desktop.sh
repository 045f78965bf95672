#!/usr/bin/env bash
# Runs one Qt test program of a Windows build on the Windows platform itself, under Wine
# on a real X desktop, in a prefix of its own: on_desktop.sh WINE_ENV [without-tahoma] PROGRAM.
wine_env=$1 fonts=with-tahoma
[ "$2" != without-tahoma ] || { fonts=$2; shift; }
program=$2
source "$(dirname "$0")/../support/xsession.sh"
source "$wine_env"
source "$(dirname "$0")/wine.sh"
wine_prefix_ready "desktop-$(basename "$program" .exe)-$fonts" "$fonts"
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
start_desktop
unset WINEQT_QPA_PLATFORM
run_qt_test "$program"
