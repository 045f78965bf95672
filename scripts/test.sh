#!/usr/bin/env bash
# Builds Jessamar and runs every test with CTest, twice: in an ordinary build, then in a
# build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, which must be
# clean. The sources must be in the project's clang-format style (scripts/format.sh), and the
# plain builds treat a warning as an error. The asset tool and the benchmark's
# tools are built too, so that they keep building. Installs missing Debian packages first.
# The build folders default to build and build-asan; JESSAMAR_BUILD_DIR and
# JESSAMAR_ASAN_BUILD_DIR put them elsewhere. After each build's tests it names every test
# row that was skipped, which CTest counts as passed.
#
#   scripts/test.sh --quick    the format check, then the plain build and its tests only
#   scripts/test.sh --stress   everything on a busy machine: a CPU hog on every core while
#                              CTest runs each test 3 times (until-fail: a test stops at its
#                              first failure)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false stress=false
case "${1:-}" in
  --quick) quick=true ;;
  --stress) stress=true ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--quick | --stress]" >&2; exit 2 ;;
esac
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# First, since it takes a second and the builds take minutes.
bash scripts/format.sh --check

jobs=$(nproc)
build=${JESSAMAR_BUILD_DIR:-build}
asan_build=${JESSAMAR_ASAN_BUILD_DIR:-build-asan}

hogs=()
stop_hogs() {
  [ ${#hogs[@]} -eq 0 ] || kill "${hogs[@]}" 2>/dev/null || true
  hogs=()
}
trap stop_hogs EXIT

# run_tests BUILD TIMEOUT: runs the build's tests (under load with --stress) and lists the
# rows they skipped.
run_tests() {
  local repeat=() status=0 i
  if $stress; then
    repeat=(--repeat until-fail:3)
    for i in $(seq "$jobs"); do
      yes >/dev/null &
      hogs+=($!)
    done
  fi
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout "$2" "${repeat[@]}" || status=1
  if $stress; then
    echo "Load average with ${#hogs[@]} CPU hogs: $(cut -d ' ' -f 1-3 /proc/loadavg)"
    stop_hogs
  fi
  local log=$1/Testing/Temporary/LastTest.log skipped
  # How the rows that need privileges ran, and how many of them (tests/support/privileged.sh);
  # a test that stopped before it could say is named too.
  local name
  for name in $(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /^Command: .*privileged\.sh/ { print name }' "$log"); do
    grep -h "^Privileged rows of $name: " "$log" | sort -u | grep . ||
      echo "Privileged rows of $name: it stopped before it could say how they ran (its output is above)"
  done
  skipped=$(grep -hE '^SKIP(   :|:) ' "$log" | sort -u) || true
  [ -z "$skipped" ] || printf 'Skipped in %s, these rows did not run:\n%s\n' "$1" "$(sed 's/^/  /' <<<"$skipped")"
  return "$status"
}

strict=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$strict" >/dev/null
cmake --build "$build" -j "$jobs"
if $quick; then
  run_tests "$build" 600
  exit
fi
cmake -S tools/assets -B "$build/assets-tool" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$strict" >/dev/null
cmake --build "$build/assets-tool" -j "$jobs"
cmake -S bench -B "$build/bench-tools" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$strict" >/dev/null
cmake --build "$build/bench-tools" -j "$jobs"
status=0
run_tests "$build" 600 || status=1

# Set for the build too: the document generator runs under the sanitizers while building.
# Leaks are errors; the suppressions name the few libraries' own allocations and why.
# LeakSanitizer does not follow the dynamic TLS of libraries loaded later (intercept_tls_get_addr=0):
# with this glibc it records bogus ranges for it, and on a busy machine its thread tracer
# crashed on one at the exit of a test, about one run in a hundred.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Warnings are not errors here: the sanitizers make GCC warn falsely (array bounds on
# inlined Qt code), and the plain build has already failed on any real warning.
cmake -S . -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJESSAMAR_SANITIZE=address,undefined \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF >/dev/null
cmake --build "$asan_build" -j "$jobs"
run_tests "$asan_build" 900 || status=1
exit "$status"
