#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets with clang and runs each for the given
# number of seconds (default 60) on a copy of its seed corpus. Inputs that break a target
# are kept in fuzz-out/. Exits non-zero when any target found one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
build="$root/build/fuzz"
targets=(text_tools_fuzzer document_fuzzer codes_fuzzer session_fuzzer patch_fuzzer)
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKV_BUILD_FUZZ=ON \
    -DKV_BUILD_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="${KV_WERROR:-OFF}"
cmake --build "$build" -j"${KV_JOBS:-$(nproc)}" --target "${targets[@]}"

# The fuzzer adds what it finds to the corpus it runs on: never the seeds in the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/fuzz-out"
failed=()
summary=()
for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp -R "$root/fuzz/corpus/$target/." "$corpus/"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$root/fuzz-out/$target-")
    if [ -f "$root/fuzz/$target.dict" ]; then
        options+=(-dict="$root/fuzz/$target.dict")
    fi
    echo "== $target: ${seconds}s"
    status=0
    "$build/fuzz/$target" "${options[@]}" "$corpus" >"$work/$target.log" 2>&1 || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || true)
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        tail -n 40 "$work/$target.log"
        summary+=("$target: FAILED (exit $status) after ${runs:-?} executions")
    else
        summary+=("$target: ${runs:-?} executions, nothing found")
    fi
done

echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Inputs that broke a target are in $root/fuzz-out/"
    exit 1
fi
