#!/usr/bin/env bash
# Builds the asset tool and draws every picture under assets/ again. The output is
# committed; the program's own build never runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" libjpeg62-turbo-dev

build=${ASSETS_TOOL_BUILD_DIR:-/tmp/build-assets-tool}
cmake -S tools/assets -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

# The offscreen platform and a fixed font make the screenshot the same on every run.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 "$build/jessamar-assets" assets
