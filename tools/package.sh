#!/usr/bin/env bash
# Installs what is missing, builds the editor in Release and makes its Debian package with
# CPack. Usage: package.sh [BUILD_FOLDER] (default build/package; an existing Release build
# folder is reused). Prints the path of the .deb as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
fi
cmake --build "$build" -j"${KV_JOBS:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >&2
ls "$build"/*.deb
