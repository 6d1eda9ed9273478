#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once in a Release build (the
# optimiser's warnings show only there) and once in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer. KV_WERROR=ON makes every warning fatal (the default when CI=true).
# KV_BUILD_BENCH=ON builds the benchmarks too, in the Release build (build/test), for
# tools/bench.sh --smoke to run. KV_JOBS=N builds and tests with N jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bench=${KV_BUILD_BENCH:-OFF}
extra=()
[ "$bench" = ON ] && extra=("${BENCH_PACKAGES[@]}")
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHECK_PACKAGES[@]}" \
    "${extra[@]}"
export QT_QPA_PLATFORM=offscreen
jobs=${KV_JOBS:-$(nproc)}
werror=${KV_WERROR:-$([ "${CI:-}" = true ] && echo ON || echo OFF)}

run_suite() { # build folder, extra cmake arguments...
    local build=$1
    shift
    cmake -S "$root" -B "$build" -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" "$@"
    cmake --build "$build" -j"$jobs"
    ctest --test-dir "$build" --output-on-failure -j"$jobs"
}

run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH="$bench"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON
