#!/usr/bin/env bash
# Remakes kvweapon/images/about.png, the picture on the About page: a shield over two
# crossed blades and the editor's name, 300 x 180, 24-bit RGB. Needs ImageMagick.
# The solid frame lets the window tests find the picture's edges on screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/kvweapon/images/about.png
font=${ABOUT_FONT:-DejaVu-Sans-Bold}

convert -size 300x180 gradient:'#3a4f6e-#0f1726' \
    -fill none -stroke '#c9ccd1' -strokewidth 7 \
    -draw 'line 95,28 205,118' -draw 'line 205,28 95,118' \
    -stroke '#7a5a2e' -strokewidth 9 \
    -draw 'line 88,22 100,32' -draw 'line 212,22 200,32' \
    -stroke '#e8c25a' -strokewidth 3 -fill '#8e1b1b' \
    -draw 'path "M 150,22 L 186,34 L 186,74 Q 186,104 150,122 Q 114,104 114,74 L 114,34 Z"' \
    -stroke none -fill '#e8c25a' \
    -draw 'polygon 150,44 156,66 176,66 160,78 166,98 150,86 134,98 140,78 124,66 144,66' \
    -font "$font" -pointsize 22 -fill '#f2f2f2' -stroke none \
    -gravity south -annotate +0+16 'Kv Weapon Editor' \
    -gravity northwest -fill none -stroke '#0a0f1a' -strokewidth 6 \
    -draw 'rectangle 3,3 296,176' \
    -alpha off -strip -define png:exclude-chunks=date,time \
    "PNG24:$out"
echo "wrote $out"
