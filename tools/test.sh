#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once plainly and once
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_suite() { # build folder, extra cmake arguments...
    local build=$1
    shift
    cmake -S "$root" -B "$build" "$@"
    cmake --build "$build" -j"$jobs"
    ctest --test-dir "$build" --output-on-failure -j"$jobs"
}

run_suite "$root/build/test"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON
