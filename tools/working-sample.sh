#!/usr/bin/env bash
# Prints the folder the editor starts in: build/sample under the given root, holding a copy
# of the sample made afresh when missing. Save As there never touches the tracked examples/.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
folder="$root/build/sample"
mkdir -p "$folder"
[ -e "$folder/weapon.dat" ] || cp "$root/examples/weapon.dat" "$folder/weapon.dat"
echo "$folder"
