#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs them: the document
# operations at 1,000 to 1,000,000 lines, then a load through the real window (offscreen),
# then the table window's open, sort and filter beside their floors (offscreen), then start-up
# to the first painted window against a bare one, under Xvfb, then kvw list and export beside
# awk over the same files.
# Arguments go to the document benchmark (for example --benchmark_filter=Load).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON -DBUILD_TESTING=OFF \
    -DKV_BUILD_GUI=ON
cmake --build "$build" -j"$(nproc)"
"$build/bench/document_bench" "$@"
QT_QPA_PLATFORM=offscreen "$build/bench/window_bench"
QT_QPA_PLATFORM=offscreen "$build/bench/table_bench"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/startup_bench"
"$build/bench/kvw_bench"
