#!/usr/bin/env bash
# Remakes the programs' PNG icons (16 to 256 pixels) in share/icons/hicolor from the scalable
# SVGs drawn by hand beside them, and from those the Windows icon of each program in
# share/icons/windows (one .ico, 16 to 256 pixels, the largest kept as PNG as Windows does).
# Needs rsvg-convert and icotool (librsvg2-bin and icoutils, in ICON_PACKAGES).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${ICON_PACKAGES[@]}"
icons=$root/share/icons/hicolor
for app in org.kvweapon.VoVodariZo org.kvweapon.KvWeaponTable; do
    svg=$icons/scalable/apps/$app.svg
    for size in 16 22 24 32 48 64 128 256; do
        out=$icons/${size}x${size}/apps/$app.png
        mkdir -p "$(dirname "$out")"
        rsvg-convert --width "$size" --height "$size" "$svg" --output "$out"
        echo "wrote $out"
    done
    mkdir -p "$root/share/icons/windows"
    pictures=()
    for size in 16 24 32 48 64 128; do
        pictures+=("$icons/${size}x${size}/apps/$app.png")
    done
    icotool --create --output "$root/share/icons/windows/$app.ico" "${pictures[@]}" \
        --raw="$icons/256x256/apps/$app.png"
    echo "wrote share/icons/windows/$app.ico"
done
