#!/usr/bin/env bash
# Installs what is missing, builds Qt for Windows and kvw's xlsx libraries once
# (tools/windows-qt.sh and tools/windows-libs.sh keep them in a cache), cross-builds both
# windows, kvw and every test for 64-bit Windows with MinGW-w64 into build/windows, and runs
# the tests there under Wine in a throwaway prefix: the window tests on Qt's offscreen
# platform, the core's and kvw's as they are. Every step is bounded in time.
# KV_WERROR=ON makes every warning fatal, as in tools/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINE_PACKAGES[@]}"
build="$root/build/windows"
jobs=${KV_JOBS:-$(nproc)}
werror=${KV_WERROR:-$([ "${CI:-}" = true ] && echo ON || echo OFF)}
started=$SECONDS
qt=$(timeout 5400 bash "$root/tools/windows-qt.sh")
qt_ready=$SECONDS
libs=$(timeout 900 bash "$root/tools/windows-libs.sh")
libs_ready=$SECONDS

# The windows are asked for by name: a build folder made when this script built kvw alone
# keeps KV_BUILD_GUI=OFF in its cache and would build no window.
timeout 300 cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKV_WINDOWS_QT="$qt" -DKV_WINDOWS_LIBS="$libs" -DKV_BUILD_GUI=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror"
timeout 1800 cmake --build "$build" -j"$jobs"
built=$SECONDS

source "$root/tools/wine-prefix.sh"
# Every test program registered with CTest runs under wine64, the build's emulator: the window
# tests, the core's GoogleTest suites, kvw's own and its golden transcripts, which start kvw.exe
# as a Windows process. Brief output still lists each test skipped on Windows.
GTEST_BRIEF=1 timeout 1200 ctest --test-dir "$build" --verbose --timeout 600 -j"$jobs"
echo "Qt for Windows $((qt_ready - started)) s, xlsx libraries $((libs_ready - qt_ready)) s," \
    "Windows build $((built - libs_ready)) s," \
    "Wine run $((SECONDS - built)) s"
