#!/usr/bin/env bash
# Re-measures the printing guide (docs/printing.md; the manual page, PRINTING): prints the
# guide's commands, typed as the guide gives them, through six cups-pdf queues of a private
# CUPS scheduler, rasterises each printed sheet at 600 dpi and prints a Markdown table of
# what came out.
#
#   bench/print-table.sh [PATTERN...]   (file names as in the guide's table, or "all";
#                                        default: the 1-inch and 2.25-inch patterns of
#                                        both birds)
#
# The queues' default paper is Letter or A4, and each paper prints to the edge or keeps a
# 1/8-inch (9 point) or 1/4-inch (18 point) margin, as their PPDs say; pdftopdf scales and places the page from
# those. cups-pdf writes the sheet as the printer would receive it, margin included: the
# table counts the line that falls in the margin, where a real printer leaves it white.
#
# Runs as root (the cups-pdf backend refuses anything else). The scheduler has its own
# configuration, spool, state and log folders and a socket of its own, and is stopped at
# the end; cups-pdf, which reads its settings only from /etc/cups/cups-pdf.conf, sees a
# private copy of that file, mounted over it in a mount namespace of the script's own, so
# the machine's CUPS, its settings and its folders are never touched. JESSAMAR_BUILD_DIR
# names the build whose documents are printed (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

if [ "$(id -u)" -ne 0 ]; then
    echo "bench/print-table.sh: run it as root (cups-pdf runs only as root)" >&2
    exit 1
fi
if [ -z "${JESSAMAR_PRINT_NAMESPACE:-}" ]; then
    source scripts/packages.sh
    ensure_packages "${BUILD_PACKAGES[@]}" "${PRINT_BENCH_PACKAGES[@]}"
    build=${JESSAMAR_BUILD_DIR:-build}
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j 4 --target pattern_documents >/dev/null
    JESSAMAR_DOCUMENTS=$(cd "$build/patterns/documents" && pwd)
    export JESSAMAR_PRINT_NAMESPACE=1 JESSAMAR_DOCUMENTS
    exec unshare --mount --propagation private "$repo/bench/print-table.sh" "$@"
fi

documents=$JESSAMAR_DOCUMENTS
patterns=("$@")
[ ${#patterns[@]} -gt 0 ] || patterns=(Gos_Hood_1-Inch.pdf Gos_Hood_2.25-Inch.pdf Red-Tailed_Hood_1-Inch.pdf
    Red-Tailed_Hood_2.25-Inch.pdf)
if [ "${patterns[0]}" = all ]; then
    patterns=()
    for size in 1 1.75 2 2.25; do patterns+=("Gos_Hood_$size-Inch.pdf" "Red-Tailed_Hood_$size-Inch.pdf"); done
fi
for p in "${patterns[@]}"; do [ -f "$documents/$p" ] || { echo "no pattern $documents/$p" >&2; exit 1; }; done

# The filters run as the scheduler's user lp, which must reach the spool.
work=$(mktemp -d /tmp/jessamar-print.XXXXXX)
chmod 755 "$work"
mkdir -p "$work"/{root/ppd,spool/tmp,cache,state,log,out,cups-pdf-spool}
cupsd_pid=
cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/root/cups-files.conf" <<EOF
ServerRoot $work/root
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
User lp
Group lp
EOF
cat >"$work/root/cupsd.conf" <<EOF
Listen $work/cups.sock
Browsing No
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
# Each job's sheet is written as job_ID-TITLE.pdf.
cat >"$work/cups-pdf.conf" <<EOF
Out $work/out
AnonDirName $work/out
Spool $work/cups-pdf-spool
Log $work/log
Label 1
Grp root
EOF
mount --bind "$work/cups-pdf.conf" /etc/cups/cups-pdf.conf

export CUPS_SERVER=$work/cups.sock
cupsd -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 200); do lpstat -r >/dev/null 2>&1 && break; sleep 0.05; done
lpstat -r >/dev/null || { echo "the private cupsd did not start:" >&2; cat "$work/log/"* >&2; exit 1; }

# make_ppd PAPER MARGIN: cups-pdf's PPD with that default paper and a margin of MARGIN
# points round Letter, A4 and Legal alike.
make_ppd() {
    local m=$2
    sed -e "s/^\*Default\(PageSize\|PageRegion\|ImageableArea\|PaperDimension\): A4/*Default\1: $1/" \
        -e "s|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: \"$m $m $((595 - m)) $((842 - m))\"|" \
        -e "s|^\*ImageableArea Letter/US Letter: .*|*ImageableArea Letter/US Letter: \"$m $m $((612 - m)) $((792 - m))\"|" \
        -e "s|^\*ImageableArea Legal/US Legal: .*|*ImageableArea Legal/US Legal: \"$m $m $((612 - m)) $((1008 - m))\"|" \
        -e "s/^\*HWMargins: .*/*HWMargins: $m $m $m $m/" \
        /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
}
queues=("letter Letter 0" "letter-eighth Letter 9" "letter-quarter Letter 18"
    "a4 A4 0" "a4-eighth A4 9" "a4-quarter A4 18")
declare -A margin
for q in "${queues[@]}"; do
    read -r name paper points <<<"$q"
    make_ppd "$paper" "$points" >"$work/$name.ppd"
    lpadmin -p "$name" -E -v cups-pdf:/ -P "$work/$name.ppd" 2>/dev/null
    margin[$name]=$points
done

# The guide's commands, word for word but for PRINTER and NAME: the true-size ones, and the
# ways it warns about. They run in a shell whose home holds the patterns in
# ~/.cache/jessamar/, where the program leaves them.
commands=(
    "lp -d PRINTER -o media=Letter -o print-scaling=none ~/.cache/jessamar/NAME"
    "lp -d PRINTER -o media=A4 -o print-scaling=none -o position=top-left ~/.cache/jessamar/NAME"
    "lp -d PRINTER -o media=A4 -o print-scaling=none -o position=top-right ~/.cache/jessamar/NAME"
    "lp -d PRINTER -o media=Legal -o print-scaling=none -o position=top-left ~/.cache/jessamar/NAME"
    "lp -d PRINTER -o media=A4 -o print-scaling=none ~/.cache/jessamar/NAME"
    "lp -d PRINTER -o media=Letter ~/.cache/jessamar/NAME"
    "lp -d PRINTER ~/.cache/jessamar/NAME"
    "lp -d PRINTER -o fit-to-page ~/.cache/jessamar/NAME"
)
home=$work/home
mkdir -p "$home/.cache/jessamar"
for p in "${patterns[@]}"; do cp "$documents/$p" "$home/.cache/jessamar/"; done

# print_job QUEUE COMMAND NAME: prints and echoes the sheet's path once the job is done.
print_job() {
    local line=${2//PRINTER/$1} id sheet
    line=${line//NAME/$3}
    id=$(HOME=$home bash -c "$line" | sed -n 's/^request id is [^ ]*-\([0-9]*\) .*/\1/p')
    for _ in $(seq 1200); do
        sheet=$(ls "$work/out/job_$id-"*.pdf 2>/dev/null || true)
        if [ -n "$sheet" ] && ! lpstat -o | grep -q -- "-$id "; then
            echo "$sheet"
            return 0
        fi
        sleep 0.05
    done
    echo "job $id on $1 gave no sheet within a minute:" >&2
    tail -n 20 "$work/log/error_log" >&2
    return 1
}

jobs=$work/jobs.tsv
for command in "${commands[@]}"; do
    for q in "${queues[@]}"; do
        read -r name _ _ <<<"$q"
        for p in "${patterns[@]}"; do
            sheet=$(print_job "$name" "$command" "$p")
            printf '%s\t%s\t%s\t%s\t%s\n' "$name" "${margin[$name]}" "$command" "$documents/$p" "$sheet" >>"$jobs"
        done
    done
done

echo "Queues: letter and a4 print to the edge of the sheet; letter-eighth and a4-eighth keep 1/8 inch (9 pt) white on every side,"
echo "letter-quarter and a4-quarter 1/4 inch (18 pt)."
echo "Printed by CUPS $(dpkg-query -W -f='${Version}' cups-daemon), cups-filters $(dpkg-query -W -f='${Version}' cups-filters),"
echo "cups-pdf $(dpkg-query -W -f='${Version}' printer-driver-cups-pdf); rasterised by pdftoppm $(dpkg-query -W -f='${Version}' poppler-utils) at 600 dpi."
echo
python3 "$repo/bench/print-measure.py" "$jobs"
