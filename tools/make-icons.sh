#!/usr/bin/env bash
# Remakes the programs' PNG icons (16 to 256 pixels) in share/icons/hicolor from the scalable
# SVGs drawn by hand beside them, and from those the Windows icon of each program in
# share/icons/windows (one .ico, 16 to 256 pixels, the largest kept as PNG as Windows does)
# and the setup program's picture for its first and last pages (164 x 314, the editor's icon
# on the icon's own colours). Needs rsvg-convert, icotool and convert (librsvg2-bin, icoutils
# and imagemagick, in ICON_PACKAGES).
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
convert -size 164x314 gradient:'#3a4f6e-#0f1726' \
    "$icons/128x128/apps/org.kvweapon.VoVodariZo.png" -gravity north -geometry +0+48 -composite \
    -type TrueColor BMP3:"$root/share/icons/windows/setup-welcome.bmp"
echo "wrote share/icons/windows/setup-welcome.bmp"
