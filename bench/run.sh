#!/usr/bin/env bash
# Measures the program against a bare Qt main window under one Xvfb with openbox.
#
#   bench/run.sh [RUNS] [BEFORE]
#                              (default 25 runs of each, alternating program and baseline;
#                              fewer leave the ratios at the mercy of a noisy machine; with
#                              BEFORE, a git revision, its program is built and measured too,
#                              in the same runs)
#   JESSAMAR_BENCH_KEEP=DIR    also keeps every run's raw report in DIR
#
#   JESSAMAR_BENCH_COUNTS=N    callgrind runs of each (default 3; its counts repeat to 0.1 %)
#
# Builds both in $JESSAMAR_BENCH_DIR (default /tmp/build-bench) and prints the figures as
# Markdown. Each run starts the program with the probe preloaded (bench/probe), notes when
# its window is mapped (bench/mapwatch), waits for its first frame, presses Down in the
# Goshawk list, waits for the registered PDF application to start, and quits with F12; the
# baseline gets the same key presses. Then callgrind counts each one's instructions up to
# the moment the X server tells it that its window is mapped, and the stand-in PDF
# application is started directly, for its own share of a pick. bench/viewers.sh measures
# real viewers.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs=${1:-25}
counts=${JESSAMAR_BENCH_COUNTS:-3}
dir=${JESSAMAR_BENCH_DIR:-/tmp/build-bench}
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb openbox xdotool x11-utils valgrind

cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target jessamar make_documents >/dev/null
cmake -S "$repo/bench" -B "$dir/bench-tools" >/dev/null
cmake --build "$dir/bench-tools" -j "$(nproc)" >/dev/null
program=$dir/bin/jessamar
before_rev=${2:-}
kinds=(program baseline)
if [ -n "$before_rev" ]; then
    before_program=$(bench/before.sh "$before_rev" "$dir")
    kinds=(program before baseline)
fi
baseline=$dir/bench-tools/baseline
probe=$dir/bench-tools/libprobe.so
launch=$dir/bench-tools/launch
mapwatch=$dir/bench-tools/mapwatch

# The desktop: Xvfb, openbox and private XDG folders, as in the desktop tests.
source "$repo/tests/support/xsession.sh"
# The session ends a test at its first failed command; here a failed grep is an answer.
set +eE +o pipefail
trap - ERR
viewer_log=$SESSION/viewer.log
: >"$viewer_log"
# The PDF application notes the moment it was started, and ends.
cat >"$XDG_DATA_HOME/applications/bench-viewer.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=bench-viewer
Exec=$launch note $viewer_log viewer %f
MimeType=application/pdf;
DESKTOP
printf '[Default Applications]\napplication/pdf=bench-viewer.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
start_desktop

value() { grep "^$2 " "$1" | tail -n1 | cut -d' ' -f2; }
# wait_for FILE KEY [COUNT]: until FILE holds COUNT lines starting with KEY (10 s at most).
wait_for() {
    local i n
    for i in $(seq 400); do
        n=$(grep -c "^$2 " "$1" 2>/dev/null)
        [ "${n:-0}" -ge "${3:-1}" ] && return 0
        sleep 0.025
    done
    echo "bench: no '$2' in $1" >&2
    cat "$1" >&2
    exit 1
}

# one KIND RUN: starts one program, measures it and quits it.
one() {
    local kind=$1 run=$2 title binary report before end
    report=$SESSION/$kind.$run
    if [ "$kind" = program ]; then
        binary=$program title=$MAIN_TITLE
    elif [ "$kind" = before ]; then
        binary=$before_program title=$MAIN_TITLE
    else
        binary=$baseline title='^Jessamar bench baseline$'
    fi
    "$mapwatch" "$report" map 20 >/dev/null &
    local watcher=$!
    wait_for "$report" watching
    JESSAMAR_BENCH_REPORT=$report "$launch" run "$report" "$probe" "$binary" >/dev/null 2>"$report.err" &
    local pid=$!
    wait_for "$report" frame
    wait "$watcher"
    xdotool search --sync --onlyvisible --name "$title" windowactivate --sync >/dev/null 2>&1
    sleep 0.2
    before=$(grep -c '^viewer ' "$viewer_log")
    xdotool key Down
    wait_for "$report" key
    if [ "$kind" != baseline ]; then
        wait_for "$viewer_log" viewer $((before + 1))
        end=$(tail -n1 "$viewer_log" | cut -d' ' -f2)
        echo "viewer $end" >>"$report"
        echo "pick $((end - $(value "$report" keyat)))" >>"$report"
    fi
    xdotool key F12
    wait "$pid"
    if [ "$(value "$report" status)" != 0 ]; then
        echo "bench: $kind ended with status $(value "$report" status)" >&2
        cat "$report.err" >&2
        exit 1
    fi
}

# A first run of each warms the caches and is not counted.
for kind in "${kinds[@]}"; do one "$kind" warm; done
for run in $(seq "$runs"); do
    for kind in "${kinds[@]}"; do one "$kind" "$run"; done
done

# Instructions to the first map, counted by callgrind, the kinds in turn.
for run in $(seq "$counts"); do
    for kind in "${kinds[@]}"; do
        case $kind in
        program) binary=$program ;;
        before) binary=$before_program ;;
        *) binary=$baseline ;;
        esac
        out=$SESSION/callgrind.$kind.$run
        JESSAMAR_BENCH_EXIT_AT_MAP=1 LD_PRELOAD=$probe \
            valgrind --tool=callgrind --callgrind-out-file="$out" "$binary" >/dev/null 2>"$out.err"
        echo "instructions $(grep '^summary:' "$out" | cut -d' ' -f2)" >"$SESSION/counted.$kind.$run"
    done
done

# The stand-in PDF application started directly: its own share of a pick.
for run in $(seq "$runs"); do
    "$launch" stamp "$SESSION/direct.$run" "$launch" note "$SESSION/direct.$run" viewer document.pdf
done

# The documents and the build step that writes them.
docs=$SESSION/documents
"$dir/tools/make_documents" "$docs" "$docs/Embedded.cpp" --report >"$SESSION/documents.txt"
for run in $(seq "$runs"); do
    start=$("$launch" now)
    "$dir/tools/make_documents" "$docs" "$docs/Embedded.cpp"
    echo "make $(($("$launch" now) - start))" >>"$SESSION/make.txt"
done

# values KIND KEY: every run's value, one a line.
values() { cat "$SESSION/$1".[0-9]* | grep "^$2 " | cut -d' ' -f2; }
# between KIND FROM TO: each run's time from its FROM to its TO (runs that have both).
between() { local f a b; for f in "$SESSION/$1".[0-9]*; do case $f in *.err) continue ;; esac
    a=$(value "$f" "$2") b=$(value "$f" "$3"); [ -n "$a" ] && [ -n "$b" ] && echo $((b - a)); done; }
# mapped KIND: each run's time from exec to its window mapped on the screen.
mapped() { between "$1" exec map; }
# counted KIND: each callgrind run's instructions to the first map.
counted() { cat "$SESSION/counted.$1".[0-9]* | cut -d' ' -f2; }
# own KIND: each run's time from the application object to the first paint, the part of
# start-up that is the program's own rather than the loader's.
own() { between "$1" app paint; }
# stats SCALE DECIMALS: "median (min to max)" of the numbers on stdin, divided by SCALE.
stats() {
    sort -n | awk -v s="$1" -v d="$2" '{ v[NR] = $1 / s }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.*f (%.*f to %.*f)", d, m, d, v[1], d, v[NR] }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
qt=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
echo "## Run of $(date -u +%Y-%m-%d), $runs runs each"
echo
echo "Machine: $cpu, $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo);" \
    "Debian $(cat /etc/debian_version), kernel $(uname -r), Qt $qt, g++ $(g++ -dumpversion)." \
    "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) (a shared machine: compare ratios only)."
echo
echo "| Measure | Program | Baseline | Ratio or difference | Target |"
echo "|---|---|---|---|---|"
# rows KIND: the table's rows for that program against the baseline.
rows() {
    local p=$1 ps bs pf bf po bo pr br pm bm pi bi
    pm=$(mapped "$p" | median) bm=$(mapped baseline | median)
    echo "| Start-up to the window mapped (exec → MapNotify), ms | $(mapped "$p" | stats 1e6 1) | $(mapped baseline | stats 1e6 1) | $(ratio "$pm" "$bm") | ≤ 1.05 |"
    pi=$(counted "$p" | median) bi=$(counted baseline | median)
    echo "| Instructions to the window mapped (callgrind, $counts runs), M | $(counted "$p" | stats 1e6 2) | $(counted baseline | stats 1e6 2) | $(ratio "$pi" "$bi") | ≤ 1.05 |"
    ps=$(values "$p" paint | median) bs=$(values baseline paint | median)
    echo "| Start-up to first paint, ms | $(values "$p" paint | stats 1e6 1) | $(values baseline paint | stats 1e6 1) | $(ratio "$ps" "$bs") | ≤ 1.10 |"
    pf=$(values "$p" frame | median) bf=$(values baseline frame | median)
    echo "| Start-up to first frame done, ms | $(values "$p" frame | stats 1e6 1) | $(values baseline frame | stats 1e6 1) | $(ratio "$pf" "$bf") | |"
    echo "| Start-up to the application object, ms | $(values "$p" app | stats 1e6 1) | $(values baseline app | stats 1e6 1) | | |"
    po=$(own "$p" | median) bo=$(own baseline | median)
    echo "| Application object to first paint, ms | $(own "$p" | stats 1e6 1) | $(own baseline | stats 1e6 1) | $(ratio "$po" "$bo") | |"
    pr=$(values "$p" rss | median) br=$(values baseline rss | median)
    echo "| Peak resident memory, MiB | $(values "$p" rss | stats 1024 2) | $(values baseline rss | stats 1024 2) | $(awk -v a="$pr" -v b="$br" 'BEGIN { printf "%+.2f MiB", (a - b) / 1024 }') | ≤ +4 MiB |"
    echo "| Key press in the list, handler included, ms | $(values "$p" key | stats 1e6 3) | $(values baseline key | stats 1e6 3) | | ≤ 2 ms (program) |"
    echo "| Key press → the PDF application started, ms | $(values "$p" pick | stats 1e6 2) | | | ≤ 5 ms median |"
    echo "| … key press → the hand-over begins (the list and the handler), ms | $(between "$p" keyat handover | stats 1e6 3) | | | |"
    echo "| … the hand-over (its folder, the document written and renamed into place), ms | $(between "$p" handover renamed | stats 1e6 3) | | | |"
    echo "| … hand-over file in place → GIO starts the application (GIO's look-up and launch), ms | $(between "$p" renamed spawned | stats 1e6 3) | | | |"
    echo "| … GIO's start → the PDF application started (gio-launch-desktop and the application), ms | $(between "$p" spawned viewer | stats 1e6 3) | | | |"
}
rows program
if [ -n "$before_rev" ]; then
    echo
    echo "The program of $before_rev (before), in the same runs:"
    echo
    echo "| Measure | Program | Baseline | Ratio or difference | Target |"
    echo "|---|---|---|---|---|"
    rows before
fi
echo
echo "The stand-in PDF application started directly (exec → it runs), the application's own share of the pick's last row, ms: $(between direct start viewer | stats 1e6 3); the rest of that row is gio-launch-desktop's hop."
if [ -n "${JESSAMAR_BENCH_KEEP:-}" ]; then mkdir -p "$JESSAMAR_BENCH_KEEP" && cp "$SESSION"/*.[0-9]* "$JESSAMAR_BENCH_KEEP"/; fi
echo
echo "Documents (made by the build step; bytes, line segments):"
echo
echo '```'
cat "$SESSION/documents.txt"
echo '```'
echo
echo "Build step writing all the documents and the embedded source, ms: $(cut -d' ' -f2 "$SESSION/make.txt" | stats 1e6 1)"
