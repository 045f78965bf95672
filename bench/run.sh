#!/usr/bin/env bash
# Measures the program against a bare Qt main window under one Xvfb with openbox.
#
#   bench/run.sh [RUNS]        (default 25 runs of each, alternating program and baseline;
#                              fewer leave the ratios at the mercy of a noisy machine)
#   JESSAMAR_BENCH_KEEP=DIR    also keeps every run's raw report in DIR
#
# Builds both in $JESSAMAR_BENCH_DIR (default /tmp/build-bench) and prints the figures as
# Markdown. Each run starts the program with the probe preloaded (bench/probe), waits for
# its first frame, presses Down in the Goshawk list, waits for the registered PDF
# application, and quits with F12; the baseline gets the same key presses. In each
# program run the same document is also opened by running xdg-open directly, before or
# after the pick in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs=${1:-25}
dir=${JESSAMAR_BENCH_DIR:-/tmp/build-bench}

cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target jessamar make_documents >/dev/null
cmake -S "$repo/bench" -B "$dir/bench-tools" >/dev/null
cmake --build "$dir/bench-tools" -j "$(nproc)" >/dev/null
program=$dir/bin/jessamar
baseline=$dir/bench-tools/baseline
probe=$dir/bench-tools/libprobe.so
launch=$dir/bench-tools/launch

# The desktop: Xvfb, openbox and private XDG folders, as in the desktop tests.
source "$repo/tests/real_desktop/xsession.sh"
set +e +o pipefail
viewer_log=$SESSION/viewer.log
: >"$viewer_log"
cat >"$SESSION/bin/bench-viewer" <<SCRIPT
#!/bin/sh
# The PDF application: notes the moment it was handed a file, and ends.
echo "viewer \$($launch now)" >>"$viewer_log"
SCRIPT
register_application bench-viewer 'application/pdf;'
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

handover=$HANDOVER/Gos_Hood_1-Inch.pdf
# direct REPORT: xdg-open on the handed-over document itself; appends "direct NS".
direct() {
    local before start end
    before=$(grep -c '^viewer ' "$viewer_log")
    "$launch" stamp "$1.direct" xdg-open "$handover" >/dev/null 2>&1
    wait_for "$viewer_log" viewer $((before + 1))
    start=$(value "$1.direct" start)
    end=$(tail -n1 "$viewer_log" | cut -d' ' -f2)
    echo "direct $((end - start))" >>"$1"
}

# one KIND RUN: starts one program, measures it and quits it.
one() {
    local kind=$1 run=$2 title binary report before end
    report=$SESSION/$kind.$run
    if [ "$kind" = program ]; then
        binary=$program title=$MAIN_TITLE
    else
        binary=$baseline title='^Jessamar bench baseline$'
    fi
    JESSAMAR_BENCH_REPORT=$report "$launch" run "$report" "$probe" "$binary" >/dev/null 2>"$report.err" &
    local pid=$!
    wait_for "$report" frame
    xdotool search --sync --onlyvisible --name "$title" windowactivate --sync >/dev/null 2>&1
    sleep 0.2
    if [ "$kind" = program ] && [ -f "$handover" ] && [ $((run % 2)) -eq 1 ]; then direct "$report"; fi
    before=$(grep -c '^viewer ' "$viewer_log")
    xdotool key Down
    wait_for "$report" key
    if [ "$kind" = program ]; then
        wait_for "$viewer_log" viewer $((before + 1))
        end=$(tail -n1 "$viewer_log" | cut -d' ' -f2)
        echo "pick $((end - $(value "$report" keyat)))" >>"$report"
        grep -q '^direct ' "$report" || direct "$report"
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
one program warm
one baseline warm
for run in $(seq "$runs"); do
    one program "$run"
    one baseline "$run"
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
# own KIND: each run's time from the application object to the first paint, the part of
# start-up that is the program's own rather than the loader's.
own() { local f; for f in "$SESSION/$1".[0-9]*; do case $f in *.err|*.direct) continue ;; esac
    echo $(($(value "$f" paint) - $(value "$f" app))); done; }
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
ps=$(values program paint | median) bs=$(values baseline paint | median)
echo "| Start-up to first paint, ms | $(values program paint | stats 1e6 1) | $(values baseline paint | stats 1e6 1) | $(ratio "$ps" "$bs") | ≤ 1.10 |"
pf=$(values program frame | median) bf=$(values baseline frame | median)
echo "| Start-up to first frame done, ms | $(values program frame | stats 1e6 1) | $(values baseline frame | stats 1e6 1) | $(ratio "$pf" "$bf") | |"
echo "| Start-up to the application object, ms | $(values program app | stats 1e6 1) | $(values baseline app | stats 1e6 1) | | |"
po=$(own program | median) bo=$(own baseline | median)
echo "| Application object to first paint, ms | $(own program | stats 1e6 1) | $(own baseline | stats 1e6 1) | $(ratio "$po" "$bo") | |"
pr=$(values program rss | median) br=$(values baseline rss | median)
echo "| Peak resident memory, MiB | $(values program rss | stats 1024 2) | $(values baseline rss | stats 1024 2) | $(awk -v a="$pr" -v b="$br" 'BEGIN { printf "%+.2f MiB", (a - b) / 1024 }') | ≤ +4 MiB |"
echo "| Key press in the list, handler included, ms | $(values program key | stats 1e6 3) | $(values baseline key | stats 1e6 3) | | ≤ 2 ms (program) |"
# The key press's own handling includes starting xdg-open (posix_spawn returns once the
# child runs), so pick minus key is xdg-open's own way to the PDF application.
spawned() { local f; for f in "$SESSION"/program.[0-9]*; do case $f in *.err|*.direct) continue ;; esac
    echo $(($(value "$f" pick) - $(value "$f" key))); done; }
pp=$(values program pick | median) pd=$(values program direct | median)
echo "| Pick → PDF application has the file, ms | $(values program pick | stats 1e6 1) | xdg-open directly: $(values program direct | stats 1e6 1) | $(ratio "$pp" "$pd") | ≤ 1.05 |"
echo "| xdg-open started by the program → PDF application has the file, ms | $(spawned | stats 1e6 1) | xdg-open directly: $(values program direct | stats 1e6 1) | $(ratio "$(spawned | median)" "$pd") | |"
if [ -n "${JESSAMAR_BENCH_KEEP:-}" ]; then mkdir -p "$JESSAMAR_BENCH_KEEP" && cp "$SESSION"/*.[0-9]* "$JESSAMAR_BENCH_KEEP"/; fi
echo
echo "Documents (made by the build step; bytes, line segments):"
echo
echo '```'
cat "$SESSION/documents.txt"
echo '```'
echo
echo "Build step writing all twelve documents and the embedded source, ms: $(cut -d' ' -f2 "$SESSION/make.txt" | stats 1e6 1)"
