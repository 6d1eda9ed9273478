#!/usr/bin/env bash
# Remakes the pictures of the window: starts the editor under Xvfb on a copy of the sample
# file, loads it, shows the last weapon (a projectile: every control is on view) and saves
# one screenshot of each page as PNG.
#   tools/screenshots.sh [--editor PATH] [--table PATH] [--out DIR] [--scale N]
# Without --editor it installs what is missing and builds the editor first. Pictures are
# named after the pages (general.png ...); at a scale other than 1 they end in @Nx.png.
# With --table (or when it builds), it also pictures the table window on the sample
# (table.png) and compared with examples/weapon-mod.dat (table-compare.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
editor=""
table=""
out="$root/docs"
scale=1
while [ $# -gt 0 ]; do
    case $1 in
    --editor) editor=$2; shift 2 ;;
    --table) table=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) echo "usage: $0 [--editor PATH] [--table PATH] [--out DIR] [--scale N]" >&2; exit 2 ;;
    esac
done

source "$root/tools/packages.sh"
if [ -z "$editor" ]; then
    bash "$root/tools/setup.sh" "${BUILD_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
    cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build "$root/build/release" -j"${KV_JOBS:-$(nproc)}" --target VoVodariZo KvWeaponTable
    editor="$root/build/release/kvweapon/VoVodariZo"
    table="$root/build/release/kvtable/KvWeaponTable"
fi
for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshots.sh: $tool is missing (Debian: ${SCREENSHOT_PACKAGES[*]})" >&2
        exit 3
    fi
done
editor=$(cd "$(dirname "$editor")" && pwd)/$(basename "$editor")
[ -z "$table" ] || table=$(cd "$(dirname "$table")" && pwd)/$(basename "$table")
mkdir -p "$out"
out=$(cd "$out" && pwd)
suffix=""
[ "$scale" = 1 ] || suffix="@${scale}x"

source "$root/tools/xvfb-display.sh"

# The Load dialog opens in the working folder with weapon.dat proposed.
cp "$root/examples/weapon.dat" "$work/"
(cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$editor") >"$work/editor.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Korvane Weapon Editor$' | head -n1)
[ -n "$window" ] || { echo "screenshots.sh: the editor's window did not appear" >&2; exit 1; }
settle() { sleep "${SCREENSHOT_SETTLE:-0.7}"; }
# The picture of $window, found by the title Pattern. On a loaded machine the window found may
# be gone by the time it is read (BadWindow) while the program puts up its final one: the
# title is then looked up again, twice at most.
capture() { # Pattern, file
    local try
    for try in 1 2 3; do
        import -window "$window" "$2" 2>"$work/import.log" && return 0
        sleep 1
        window=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n1)
    done
    echo "screenshots.sh: no picture for $2" >&2
    cat "$work/import.log" >&2
    return 1
}
settle

# Load: the button's middle, then Return in the dialog.
xdotool mousemove --window "$window" $((45 * scale)) $((268 * scale)) click 1
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Open$' | head -n1)
[ -n "$dialog" ] || { echo "screenshots.sh: the Load dialog did not appear" >&2; exit 1; }
settle
xdotool key --window "$dialog" Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || break
    sleep 0.2
done
settle

# From the Load button Tab reaches the weapon list (End picks the last weapon), then the tabs.
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key --delay 200 Tab End Tab
settle
pages=(general animation flags gun-aiming about)
for i in "${!pages[@]}"; do
    [ "$i" = 0 ] || { xdotool key Right; settle; }
    capture '^Korvane Weapon Editor$' "$out/${pages[$i]}$suffix.png"
    echo "wrote $out/${pages[$i]}$suffix.png"
done

[ -n "$table" ] || exit 0
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=""
# The table window: the sample alone, then compared with a modder's copy, differing rows only.
cp "$root/examples/weapon-mod.dat" "$work/"
shoot_table() {
    local name=$1
    shift
    (cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$table" "$@") >"$work/table.log" 2>&1 &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Korvane Weapon Table$' | head -n1)
    [ -n "$window" ] || { echo "screenshots.sh: the table window did not appear" >&2; cat "$work/table.log" >&2; exit 1; }
    settle
    xdotool windowfocus "$window" 2>/dev/null || true
    if [ "$name" = table-compare ]; then
        xdotool key ctrl+d
        settle
    fi
    capture 'Korvane Weapon Table$' "$out/$name$suffix.png"
    echo "wrote $out/$name$suffix.png"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
}
shoot_table table weapon.dat
shoot_table table-compare --compare weapon-mod.dat weapon.dat
