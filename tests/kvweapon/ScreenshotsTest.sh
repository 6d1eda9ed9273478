#!/usr/bin/env bash
# Runs tools/screenshots.sh with the built editor into a scratch folder and checks that it
# made a picture of the whole window for every page, each page its own; given the table
# program too, also its three pictures.
set -euo pipefail
editor=$1
table=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb xdotool import convert identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (the packages of tools/test.sh bring it)"
        exit 77
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
table_option=()
[ -z "$table" ] || table_option=(--table "$table")
bash "$root/tools/screenshots.sh" --editor "$editor" "${table_option[@]}" --out "$out"

failed=0
for page in general animation flags gun-aiming about; do
    file=$out/$page.png
    if [ ! -s "$file" ]; then
        echo "FAIL: no picture of the $page page"
        failed=1
        continue
    fi
    size=$(identify -format '%wx%h' "$file")
    colours=$(identify -format '%k' "$file")
    echo "$page.png: $size, $colours colours"
    if [ "$size" != 415x301 ]; then
        echo "FAIL: $page.png is $size, not the window's 415x301"
        failed=1
    fi
    if [ "$colours" -lt 16 ]; then
        echo "FAIL: $page.png shows next to nothing"
        failed=1
    fi
done
# Had the page switches been lost, pictures would repeat.
distinct=$(md5sum "$out"/{general,animation,flags,gun-aiming,about}.png | cut -d" " -f1 | sort -u | wc -l)
if [ "$distinct" -ne 5 ]; then
    echo "FAIL: only $distinct different pictures for five pages"
    failed=1
fi
if [ -n "$table" ]; then
    for picture in table table-compare table-merge; do
        file=$out/$picture.png
        if [ ! -s "$file" ] || [ "$(identify -format '%k' "$file")" -lt 16 ]; then
            echo "FAIL: no picture of the table window in $picture.png"
            failed=1
        fi
    done
    if cmp -s "$out/table.png" "$out/table-compare.png"; then
        echo "FAIL: the comparison looks like the table alone"
        failed=1
    fi
    # The merge's picture shows the conflict's mark, in the colour the table marks it with.
    if ! convert "$out/table-merge.png" -fill black +opaque 'rgb(255,196,160)' -format '%[fx:mean>0]' info: | grep -qx 1; then
        echo "FAIL: table-merge.png shows no conflict marked"
        failed=1
    fi
fi
exit $failed
