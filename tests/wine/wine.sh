# The Wine of the Windows tests, sourced by them after `source` of the build's wine.env: a
# home folder of the build's own, none of the machine's or the user's folders, desktop
# entries or session bus, and the test programs' DLLs on the search path.
# wine_prefix_ready NAME [without-tahoma] makes the prefix NAME under the build folder on
# first use, with Wine's Tahoma among its fonts (or, without it, a stock prefix, which
# offers every face of the machine), and uses it. Tests on an X display have one each: the
# first program of a prefix fixes the display driver of all that follow.
# shellcheck shell=bash

export HOME=$JESSAMAR_WINE_ROOT/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_DIRS=$JESSAMAR_WINE_ROOT/share XDG_CONFIG_DIRS=$JESSAMAR_WINE_ROOT/etc
export XDG_RUNTIME_DIR=$JESSAMAR_WINE_ROOT/run
unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION
export WINEARCH=win64 WINEDEBUG=-all
# No menu entries or file types written into the home folder; no Mono or Gecko to install.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_DIRS" "$XDG_CONFIG_DIRS"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# Wine would offer Windows programs every font of the machine, through fontconfig. Here they
# see the prefix's own fonts only, as on Windows: Tahoma, which also stands in for MS Sans
# Serif (of which Wine has no face that Qt draws at its true size).
export FONTCONFIG_FILE=$JESSAMAR_WINE_ROOT/fonts.conf
[ -f "$FONTCONFIG_FILE" ] || echo "<fontconfig><cachedir>$XDG_CACHE_HOME/fontconfig</cachedir></fontconfig>" >"$FONTCONFIG_FILE"

WINEPATH=
IFS=: read -ra _dirs <<<"$JESSAMAR_WINE_DLL_DIRS"
for _dir in "${_dirs[@]}"; do WINEPATH+="${WINEPATH:+;}Z:${_dir//\//\\}"; done
export WINEPATH

wineserver() { "$(dirname "$JESSAMAR_WINE64")/wineserver" "$@"; }

# Wine keeps the machine's QT_* variables from Windows programs and hands on WINEQT_*
# ones under the QT_* name instead: the tests' own settings go that way.
for _var in $(compgen -e QT_ || true); do export "WINE$_var=${!_var}"; done

wine_prefix_ready() {
    export WINEPREFIX=$JESSAMAR_WINE_ROOT/$1
    local tahoma=${2:-with-tahoma}
    [ "$tahoma" != without-tahoma ] || unset FONTCONFIG_FILE
    (
        flock 9
        [ -f "$WINEPREFIX/.ready" ] && exit 0
        rm -rf "$WINEPREFIX"
        DISPLAY= "$JESSAMAR_WINE64" wineboot -i >/dev/null 2>&1
        wineserver -w
        # Qt asks for "MS Shell Dlg", which Wine maps to Tahoma, and the windows name Tahoma.
        [ "$tahoma" = without-tahoma ] \
            || cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        touch "$WINEPREFIX/.ready"
    ) 9>"$WINEPREFIX.lock"
}

# run_qt_test PROGRAM [ARGS]: runs a Qt test program and shows its report on stdout (under
# Wine a Qt test writes its report only to a file); exits with its status.
run_qt_test() {
    local report status=0
    report=$(mktemp "$JESSAMAR_WINE_ROOT/report.XXXXXX")
    "$JESSAMAR_WINE64" "$@" -o "Z:${report//\//\\},txt" || status=$?
    cat "$report"
    rm -f "$report"
    exit "$status"
}

# windows_path PATH: the Windows name of a file of this machine (drive Z:).
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }

# Wine starts each program in a second or so, and in many on a loaded machine: the waits of
# xsession.sh get a generous deadline.
WAIT_SECONDS=60
# The build's programs that a test runs beside the one under test (control_places, for a
# click) find the build's DLLs, even where a test takes them off the search path.
RUN_TOOL=(env "WINEPATH=$WINEPATH" "$JESSAMAR_WINE64")

# register_recorder RECORDER: makes RECORDER (tests/wine/record.cpp) the prefix's viewer of
# .pdf files and its browser, handing what it gets to $HANDED. Registered for the whole
# (test's own) prefix: Wine's HKEY_CLASSES_ROOT does not see the per-user classes.
register_recorder() {
    local command
    command="\\\"$(windows_path "$1" | sed 's/\\/\\\\/g')\\\" \\\"$(windows_path "$HANDED" | sed 's/\\/\\\\/g')\\\" \\\"%1\\\""
    cat >"$SESSION/handlers.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Classes\\.pdf]
@="JessamarTest.Document"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\JessamarTest.Document\\shell\\open\\command]
@="$command"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\https\\shell\\open\\command]
@="$command"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\http\\shell\\open\\command]
@="$command"
REG
    "$JESSAMAR_WINE64" regedit /S "$(windows_path "$SESSION/handlers.reg")"
}
