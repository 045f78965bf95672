#!/usr/bin/env bash
# Builds the program of an earlier git revision, for a benchmark to measure beside today's:
#   bench/before.sh REVISION DIR    prints the path of the program built in DIR/before
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rev=$1 dir=$2
rm -rf "$dir/before-src" && mkdir -p "$dir/before-src"
git -C "$repo" archive "$rev" | tar -x -C "$dir/before-src"
cmake -S "$dir/before-src" -B "$dir/before" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir/before" -j 8 --target jessamar >/dev/null
echo "$dir/before/bin/jessamar"
