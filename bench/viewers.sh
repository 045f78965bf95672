#!/usr/bin/env bash
# Measures how soon a pick shows the pattern in a real viewer: pick → the viewer's window
# mapped, against the same viewer started directly on the same file, under one Xvfb with
# openbox and a private session bus.
#
#   bench/viewers.sh [RUNS] [BEFORE]   (default 15 runs of each; BEFORE, a git revision,
#                                      is built too and measured in the same runs)
#
# The viewers are the machine's own mupdf and evince, made the default PDF application in
# the benchmark's own XDG folders, the desktop's folders being the system's, as on a
# user's machine. For each viewer, with no desktop named and with GNOME named, each run
# picks once in each program (they alternate between two sizes) and starts the viewer
# directly once, in an order that turns from run to run; an X client on the root window
# (bench/mapwatch) notes when the viewer's window is mapped, and the viewer is then
# closed. A pick is timed from the key press's arrival in the program (bench/probe). With
# KDE named, one pick of each program shows whether anything opens at all.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs=${1:-15}
before_rev=${2:-}
dir=${JESSAMAR_BENCH_DIR:-/tmp/build-bench}
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j 8 --target jessamar >/dev/null
cmake -S "$repo/bench" -B "$dir/bench-tools" >/dev/null
cmake --build "$dir/bench-tools" -j 8 >/dev/null
programs=(after)
declare -A binary=([after]=$dir/bin/jessamar)
if [ -n "$before_rev" ]; then
    binary[before]=$(bench/before.sh "$before_rev" "$dir")
    programs=(before after)
fi
probe=$dir/bench-tools/libprobe.so
launch=$dir/bench-tools/launch
mapwatch=$dir/bench-tools/mapwatch

source "$repo/tests/real_desktop/xsession.sh"
set +e +o pipefail
# The session library ends a test at a failed command; a measurement polls with commands that fail.
trap - ERR
start_desktop
# The machine's viewers, with their desktop files, icons and settings schemas.
export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
dbus-daemon --session --nofork --address="unix:path=$SESSION/bus" >/dev/null 2>&1 &
PIDS+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$SESSION/bus
for i in $(seq 100); do [ -S "$SESSION/bus" ] && break; sleep 0.05; done

value() { grep "^$2 " "$1" | tail -n1 | cut -d' ' -f2; }
count() { grep -c "^$2 " "$1" 2>/dev/null; }
# wait_for FILE KEY COUNT: until FILE holds COUNT lines starting with KEY (10 s at most).
wait_for() {
    local i
    for i in $(seq 400); do
        [ "$(count "$1" "$2")" -ge "$3" ] && return 0
        sleep 0.025
    done
    return 1
}

# watch_map REPORT KEY [SECONDS]: starts the X client that notes the next window mapped;
# sets WATCHER and WATCHED (the file it prints the window to).
watch_map() {
    local n
    n=$(count "$1" watching)
    WATCHED=$SESSION/watched
    "$mapwatch" "$1" "$2" "${3:-10}" >"$WATCHED" &
    WATCHER=$!
    wait_for "$1" watching $((n + 1))
}

# close_viewer CLASS: ends the viewer by its X connection and waits until it has gone.
close_viewer() {
    local w i
    for w in $(xdotool search --class "^$1\$" 2>/dev/null); do xdotool windowkill "$w" 2>/dev/null; done
    for i in $(seq 200); do xdotool search --class "^$1\$" >/dev/null 2>&1 || break; sleep 0.025; done
    sleep 0.2 # the viewer's process and its bus names go a moment after its windows
}

# start_programs: one instance of each program, the probe preloaded; sets window, report, pid.
declare -A window report pid keys
start_programs() {
    local p
    for p in "${programs[@]}"; do
        keys[$p]=0
        report[$p]=$SESSION/$p.$named.$viewer
        : >"${report[$p]}"
        JESSAMAR_BENCH_REPORT=${report[$p]} "$launch" run "${report[$p]}.end" "$probe" "${binary[$p]}" >/dev/null 2>&1 &
        pid[$p]=$!
        wait_for "${report[$p]}" frame 1
        window[$p]=$(xdotool search --sync --all --pid "$(pgrep -P "${pid[$p]}")" --name "$MAIN_TITLE" | head -n1)
    done
}
stop_programs() {
    local p
    for p in "${programs[@]}"; do
        xdotool windowactivate --sync "${window[$p]}" >/dev/null 2>&1
        xdotool key F12
        wait "${pid[$p]}"
    done
}

# pick PROGRAM: one pick in that program; appends "pick NS" (key → window mapped) to RESULTS.
pick() {
    local p=$1 n key
    xdotool windowactivate --sync "${window[$p]}" >/dev/null 2>&1
    sleep 0.1
    n=$(count "${report[$p]}" keyat)
    watch_map "$SESSION/map" mapped
    # Down twice, then Up and Down in turn: 1-Inch, 1.75-Inch, 1-Inch, 1.75-Inch...
    key=Down; [ $((keys[$p])) -gt 0 ] && [ $((keys[$p] % 2)) -eq 0 ] && key=Up
    keys[$p]=$((keys[$p] + 1))
    xdotool key "$key"
    if wait "$WATCHER"; then
        wait_for "${report[$p]}" keyat $((n + 1))
        echo "$p $(($(value "$SESSION/map" mapped) - $(value "${report[$p]}" keyat)))" >>"$RESULTS"
    else
        echo "bench: $p: no viewer window after a pick" >&2
    fi
    close_viewer "$class"
}

# direct: the viewer started directly on the document the last pick handed over.
direct() {
    local file
    file=$(ls -t "$HANDOVER"/*.pdf | head -n1)
    watch_map "$SESSION/map" mapped
    "$launch" stamp "$SESSION/direct" "$viewer" "$file" >/dev/null 2>&1 &
    if wait "$WATCHER"; then
        echo "direct $(($(value "$SESSION/map" mapped) - $(value "$SESSION/direct" start)))" >>"$RESULTS"
    else
        echo "bench: no viewer window when started directly" >&2
    fi
    close_viewer "$class"
}

declare -A desktop_file=([mupdf]=mupdf.desktop [evince]=org.gnome.Evince.desktop)
declare -A window_class=([mupdf]=mupdf [evince]=evince)
median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
stats() {
    sort -n | awk '{ v[NR] = $1 / 1e6 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.1f (%.1f to %.1f)", m, v[1], v[NR] }'
}
of() { grep "^$1 " "$RESULTS" | cut -d' ' -f2; }

echo "## Real viewers, run of $(date -u +%Y-%m-%d), $runs runs each"
echo
echo "Pick → the viewer's window mapped, and the viewer started directly on the same file → its window mapped; ms, median (min to max); ratio of medians to the direct start."
echo
header="| Viewer | Desktop named | Started directly |"
rule="|---|---|---|"
for p in "${programs[@]}"; do header+=" Pick, $p | Ratio, $p |"; rule+="---|---|"; done
echo "$header"
echo "$rule"
kde_lines=()
for viewer in mupdf evince; do
    class=${window_class[$viewer]}
    printf '[Default Applications]\napplication/pdf=%s\n' "${desktop_file[$viewer]}" >"$XDG_CONFIG_HOME/mimeapps.list"
    for named in none GNOME; do
        if [ "$named" = none ]; then unset XDG_CURRENT_DESKTOP; else export XDG_CURRENT_DESKTOP=$named; fi
        RESULTS=$SESSION/results.$viewer.$named
        : >"$RESULTS"
        start_programs
        # The first of each warms the caches and is not counted.
        for p in "${programs[@]}"; do pick "$p"; done
        direct
        : >"$RESULTS"
        steps=("${programs[@]}" direct)
        for run in $(seq "$runs"); do
            for i in "${!steps[@]}"; do
                step=${steps[$(((i + run) % ${#steps[@]}))]}
                if [ "$step" = direct ]; then direct; else pick "$step"; fi
            done
        done
        stop_programs
        d=$(of direct | median)
        line="| $viewer | $named | $(of direct | stats) |"
        for p in "${programs[@]}"; do
            line+=" $(of "$p" | stats) | $(awk -v a="$(of "$p" | median)" -v b="$d" 'BEGIN { printf "%.2f", a / b }') |"
        done
        echo "$line"
    done
    named=KDE
    export XDG_CURRENT_DESKTOP=KDE
    RESULTS=$SESSION/results.$viewer.KDE
    start_programs
    line="With KDE named and no KDE opener installed, a pick with $viewer as the PDF application:"
    for p in "${programs[@]}"; do
        xdotool windowactivate --sync "${window[$p]}" >/dev/null 2>&1
        sleep 0.1
        watch_map "$SESSION/map" mapped 5
        xdotool key Down
        if wait "$WATCHER"; then line+=" $p opens it;"; else line+=" $p opens nothing;"; fi
        close_viewer "$class"
    done
    stop_programs
    unset XDG_CURRENT_DESKTOP
    kde_lines+=("- ${line%;}.")
done
echo
printf '%s\n' "${kde_lines[@]}"
echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores;" \
    "mupdf $(dpkg-query -W -f='${Version}' mupdf 2>/dev/null), evince $(dpkg-query -W -f='${Version}' evince 2>/dev/null)." \
    "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) (a shared machine: compare ratios only)."
