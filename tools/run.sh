#!/usr/bin/env bash
# Installs what is missing, builds the editor (and the table window beside it) and starts the
# editor beside a working copy of the sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build/release" -j"${KV_JOBS:-$(nproc)}" --target VoVodariZo KvWeaponTable
# The Load dialog opens in the working folder (the program does not lie in it) and Save As
# writes over the file it proposes without asking: start beside a copy, so the sample in
# examples/ stays as shipped.
cd "$(bash "$root/tools/working-sample.sh" "$root")"
exec "$root/build/release/kvweapon/VoVodariZo"
