#!/usr/bin/env bash
# Builds Jessamar for 64-bit Windows and tests it under Wine: Qt for MinGW from Debian's own
# source (once, then from the cache: scripts/build-qt-mingw.sh), the document generator
# built for this machine and imported by the cross build, a Linux build's documents to
# compare with, the program, its zip and its installer in the build folder, and every
# Windows test through CTest. Installs missing
# Debian packages first.
# The build folder defaults to build-windows; JESSAMAR_WINDOWS_BUILD_DIR puts it elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

jobs=$(nproc)
build=${JESSAMAR_WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
qt=$(scripts/build-qt-mingw.sh)

# The generator runs here; the cross build imports it from this native build. The Windows
# tests compare the program's documents with those of a Linux build of their own, made as
# the Linux package is, not with that generator's; the generator is built unoptimised, so
# that documents that came out differently with the compiler's optimisation would show.
cmake -S . -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build/host" -j "$jobs" --target make_documents
# Its test_tables tells the desktop test what the lists offer and where the Tabs lead.
cmake -S . -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build/linux" -j "$jobs" --target pattern_documents test_tables

# A build made with another Qt (another cache key) starts afresh.
toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
if [ -f "$build/CMakeCache.txt" ] \
  && [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$toolchain" ]; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DJESSAMAR_HOST_TOOLS="$build/host/JessamarHostTools.cmake" \
  -DJESSAMAR_LINUX_DOCUMENTS="$build/linux/patterns/documents" \
  -DJESSAMAR_LINUX_TEST_TABLES="$build/linux/bin/test_tables" >/dev/null
cmake --build "$build" -j "$jobs"
cmake --build "$build" --target windows_packages
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
