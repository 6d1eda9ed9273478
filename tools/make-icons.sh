#!/usr/bin/env bash
# Remakes the editor's PNG icons (16 to 256 pixels) in share/icons/hicolor from the scalable
# SVG drawn by hand beside them. Needs rsvg-convert (librsvg2-bin, in ICON_PACKAGES).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${ICON_PACKAGES[@]}"
icons=$root/share/icons/hicolor
svg=$icons/scalable/apps/org.kvweapon.VoVodariZo.svg
for size in 16 22 24 32 48 64 128 256; do
    out=$icons/${size}x${size}/apps/org.kvweapon.VoVodariZo.png
    mkdir -p "$(dirname "$out")"
    rsvg-convert --width "$size" --height "$size" "$svg" --output "$out"
    echo "wrote $out"
done
