#!/usr/bin/env bash
# Builds Jessamar and runs every test with CTest, twice: in an ordinary build, then in a
# build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, which must be
# clean. The sources must be in the project's clang-format style (scripts/format.sh), and the
# plain builds treat a warning as an error. The asset tool and the benchmark's
# tools are built too, so that they keep building. Installs missing Debian packages first.
# The build folders default to build and build-asan; JESSAMAR_BUILD_DIR and
# JESSAMAR_ASAN_BUILD_DIR put them elsewhere.
#
#   scripts/test.sh --quick   the format check, then the plain build and its tests only
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "${1:-}" in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# First, since it takes a second and the builds take minutes.
bash scripts/format.sh --check

jobs=$(nproc)
build=${JESSAMAR_BUILD_DIR:-build}
asan_build=${JESSAMAR_ASAN_BUILD_DIR:-build-asan}

strict=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$strict" >/dev/null
cmake --build "$build" -j "$jobs"
if $quick; then
  exec ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
fi
cmake -S tools/assets -B "$build/assets-tool" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$strict" >/dev/null
cmake --build "$build/assets-tool" -j "$jobs"
cmake -S bench -B "$build/bench-tools" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$strict" >/dev/null
cmake --build "$build/bench-tools" -j "$jobs"
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=1

# Set for the build too: the document generator runs under the sanitizers while building.
# Leaks are errors; the suppressions name the few libraries' own allocations and why.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Warnings are not errors here: the sanitizers make GCC warn falsely (array bounds on
# inlined Qt code), and the plain build has already failed on any real warning.
cmake -S . -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJESSAMAR_SANITIZE=address,undefined \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF >/dev/null
cmake --build "$asan_build" -j "$jobs"
ctest --test-dir "$asan_build" --output-on-failure -j "$jobs" --timeout 900 || status=1
exit "$status"
