#!/usr/bin/env bash
# Remakes the pictures of the window: starts the editor under Xvfb on a copy of the sample
# file, loads it, shows the last weapon (a projectile: every control is on view) and saves
# one screenshot of each page as PNG.
#   tools/screenshots.sh [--editor PATH] [--table PATH] [--out DIR] [--scale N]
# Without --editor it installs what is missing and builds the editor first. Pictures are
# named after the pages (general.png ...); at a scale other than 1 they end in @Nx.png.
# With --table (or when it builds), it also pictures the table window on the sample
# (table.png), compared with examples/weapon-mod.dat (table-compare.png), and with that mod
# and examples/weapon-mod-2.dat merged onto it, their conflict marked (table-merge.png).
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
for tool in Xvfb xdotool import convert identify; do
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

# Nothing here waits a fixed time: each step waits, up to a minute, for what it reads or acts
# on to be there, so that a loaded machine only takes longer.
deadline() { echo $((SECONDS + 60)); }
# The id of the visible window titled Pattern, once there is one.
find_window() { # Pattern
    timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}
# $window's pixels into File (PPM: no time stamp, so equal pictures are equal files). A
# window the program has replaced meanwhile is found again by its title.
grab() { # Pattern, File
    import -window "$window" -depth 8 "ppm:$2" 2>"$work/import.log" && return 0
    window=$(find_window "$1")
    return 1
}
# Waits until $window shows a picture other than Before's (with none: any drawn one, not the
# empty window a new one is before its first paint) that stays the same for a moment (what
# the last key or click did is drawn), and keeps it in File.
news() { # Picture, Before
    if [ -n "$2" ]; then
        ! cmp -s "$1" "$2"
    else
        [ "$(identify -format %k "$1")" -ge 16 ]
    fi
}
settled() { # Pattern, Before, File, what it shows
    local until last="" now
    until=$(deadline)
    while [ $SECONDS -lt "$until" ]; do
        if grab "$1" "$work/grab.ppm"; then
            now=$(md5sum <"$work/grab.ppm")
            if [ "$now" = "$last" ] && news "$work/grab.ppm" "$2"; then
                mv "$work/grab.ppm" "$3"
                return 0
            fi
            last=$now
        fi
        sleep 0.3
    done
    echo "screenshots.sh: $4 did not show" >&2
    cat "$work/import.log" >&2
    return 1
}
picture() { # PPM, PNG
    convert "$1" -strip "$2"
    echo "wrote $2"
}

editor_title='^Korvane Weapon Editor$'
window=$(find_window "$editor_title")
[ -n "$window" ] || { echo "screenshots.sh: the editor's window did not appear" >&2; exit 1; }
settled "$editor_title" "" "$work/empty.ppm" "the editor's window"

# Load: the button's middle, then Return in the dialog. The key goes to where the focus is
# (the dialog's), not to the dialog's window, which may be gone once Return is pressed.
xdotool mousemove --window "$window" $((45 * scale)) $((268 * scale)) click 1
dialog=$(find_window '^Open$')
[ -n "$dialog" ] || { echo "screenshots.sh: the Load dialog did not appear" >&2; exit 1; }
until=$(deadline)
while xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; do
    [ $SECONDS -lt "$until" ] || { echo "screenshots.sh: the Load dialog did not close" >&2; exit 1; }
    xdotool windowfocus --sync "$dialog" 2>/dev/null && xdotool key Return 2>/dev/null || true
    sleep 0.5
done
settled "$editor_title" "$work/empty.ppm" "$work/loaded.ppm" "the loaded file"

# From the Load button Tab reaches the weapon list (End picks the last weapon), then the tabs:
# one key at a time, each drawn before the next.
xdotool windowfocus --sync "$window" 2>/dev/null || true
before=$work/loaded.ppm
for key in Tab End Tab; do
    xdotool key "$key"
    settled "$editor_title" "$before" "$work/$key-done.ppm" "what $key does"
    before=$work/$key-done.ppm
done
pages=(general animation flags gun-aiming about)
for i in "${!pages[@]}"; do
    if [ "$i" != 0 ]; then
        xdotool key Right
        settled "$editor_title" "$before" "$work/page.ppm" "the ${pages[$i]} page"
        mv "$work/page.ppm" "$work/${pages[$i]}.ppm"
    else
        cp "$before" "$work/${pages[$i]}.ppm"
    fi
    before=$work/${pages[$i]}.ppm
    picture "$before" "$out/${pages[$i]}$suffix.png"
done

[ -n "$table" ] || exit 0
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=""
# The table window: the sample alone, then compared with a modder's copy, differing rows only.
cp "$root/examples/weapon-mod.dat" "$root/examples/weapon-mod-2.dat" "$work/"
table_title='Korvane Weapon Table$'
shoot_table() {
    local name=$1
    shift
    (cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$table" "$@") >"$work/table.log" 2>&1 &
    app=$!
    window=$(find_window "$table_title")
    [ -n "$window" ] || { echo "screenshots.sh: the table window did not appear" >&2; cat "$work/table.log" >&2; exit 1; }
    settled "$table_title" "" "$work/table.ppm" "the table window"
    if [ "$name" = table-compare ]; then
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key ctrl+d
        settled "$table_title" "$work/table.ppm" "$work/differing.ppm" "the differing rows"
        mv "$work/differing.ppm" "$work/table.ppm"
    fi
    if [ "$name" = table-merge ]; then
        # The mods conflict: Return in the question takes its default, Prefer Later. The key
        # goes to where the focus is, as for the Load dialog.
        local question until
        question=$(find_window '^Merge Mods$')
        [ -n "$question" ] || { echo "screenshots.sh: the Merge Mods question did not appear" >&2; exit 1; }
        until=$(deadline)
        while xdotool search --onlyvisible --name '^Merge Mods$' >/dev/null 2>&1; do
            [ $SECONDS -lt "$until" ] || { echo "screenshots.sh: the Merge Mods question did not close" >&2; exit 1; }
            xdotool windowfocus --sync "$question" 2>/dev/null && xdotool key Return 2>/dev/null || true
            sleep 0.5
        done
        settled "$table_title" "$work/table.ppm" "$work/merged.ppm" "the merged mods"
        # Wide enough for the names and the conflict's column; Home takes the current cell
        # from the conflict to its entry's name, so that the cell shows its mark.
        xdotool windowsize --sync "$window" $((1240 * scale)) $((600 * scale)) 2>/dev/null || true
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key Home
        settled "$table_title" "$work/merged.ppm" "$work/home.ppm" "the conflict's mark"
        mv "$work/home.ppm" "$work/table.ppm"
    fi
    picture "$work/table.ppm" "$out/$name$suffix.png"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
}
shoot_table table weapon.dat
shoot_table table-compare --compare weapon-mod.dat weapon.dat
shoot_table table-merge --merge weapon.dat weapon-mod.dat weapon-mod-2.dat
