#!/usr/bin/env bash
# Installs what is missing, cross-builds the core, kvw and their tests for 64-bit Windows with
# MinGW-w64 into build/windows, and runs the tests there under Wine in a throwaway prefix.
# Every step is bounded in time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINE_PACKAGES[@]}"
build="$root/build/windows"
jobs=$(nproc)
started=$SECONDS

timeout 300 cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_GUI=OFF
timeout 1200 cmake --build "$build" -j"$jobs"
built=$SECONDS

# A fresh prefix each run, so nothing a previous run left can make a test pass.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kv-wine.XXXXXX")
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver
cleanup() {
    timeout 60 "$wineserver" -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
# One server stays up for the whole run, so each test program starts in a moment; the first
# start creates the prefix, which takes the longest.
"$wineserver" -p
timeout 300 /usr/lib/wine/wine64 wineboot --init

# Every test program registered with CTest runs under wine64, the build's emulator: the core's
# GoogleTest suites, kvw's own and its golden transcripts, which start kvw.exe as a Windows
# process. Brief output still lists each test skipped on Windows.
GTEST_BRIEF=1 timeout 900 ctest --test-dir "$build" --verbose --timeout 600
echo "Windows build $((built - started)) s, Wine run $((SECONDS - built)) s"
