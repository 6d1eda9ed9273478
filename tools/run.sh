#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it beside the sample file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build/release" -j"$(nproc)" --target VoVodariZo
# The Load dialog opens in the working directory: start where the sample is.
cd "$root/examples"
exec "$root/build/release/kvweapon/VoVodariZo"
