#!/usr/bin/env bash
# The Windows build's windows on a real (virtual) display: under Wine on Xvfb, with Qt's
# windows platform plugin, VoVodariZo.exe and KvWeaponTable.exe each open a copy of the sample
# named on their command line, take one edit from the keyboard (KNUCKLES' Model ID 500 becomes
# 501) and save it with Ctrl+S; the saved bytes must be the hand-made fixture's, CR LF and all.
# The caption test then runs on that display with Wine's fonts. Every step is bounded in time.
#   tools/wine-window-test.sh [BUILD] [--pictures DIR]
# BUILD is the Windows build (build/windows, made by tools/wine-test.sh); --pictures DIR also
# saves a picture of each window on the sample (windows-editor.png, windows-table.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
pictures=""
while [ $# -gt 0 ]; do
    case $1 in
    --pictures) pictures=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    *) build=$(cd "$1" && pwd); shift ;;
    esac
done
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINE_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
bin="$build/bin"
for program in VoVodariZo KvWeaponTable CaptionTest; do
    [ -f "$bin/$program.exe" ] || { echo "no $bin/$program.exe: run tools/wine-test.sh first" >&2; exit 2; }
done
expected="$root/tests/data/windows/weapon-model-id-501.expected"

source "$root/tools/xvfb-display.sh"
# Wine's desktop process starts with the prefix and keeps the display it saw then.
source "$root/tools/wine-prefix.sh"
trap display_finish EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Starts PROGRAM on a fresh copy of the sample and waits for its window; sets window and file.
start() { # program, folder, window name pattern
    mkdir "$work/$2"
    file="$work/$2/weapon.dat"
    cp "$root/examples/weapon.dat" "$file"
    "$WINE" "$bin/$1.exe" "$(win_path "$file")" >"$work/$1.log" 2>&1 &
    app=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "$3" | head -n1) || true
    if [ -z "$window" ]; then
        fail "$1.exe showed no window"
        return 1
    fi
    sleep 2 # painted
}
stop() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
}
# Ctrl+S, then the saved bytes: they must become the fixture's.
save_and_check() { # program
    xdotool key ctrl+s
    for _ in $(seq 100); do
        cmp -s "$file" "$expected" && break
        sleep 0.2
    done
    if cmp -s "$file" "$expected"; then
        echo "$1.exe: the edit saved, every other byte kept"
    else
        fail "$1.exe saved other bytes than $expected:"
        cmp -l "$file" "$expected" | head -5 >&2 || true
    fi
}

if start VoVodariZo editor '^Korvane Weapon Editor'; then
    [ -z "$pictures" ] || import -window "$window" "$pictures/windows-editor.png"
    # The Model ID field of the General page, then its text typed over.
    xdotool mousemove --window "$window" 205 95 click 1
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 50 501
    save_and_check VoVodariZo
    stop
fi
# In a folder whose name the local code page cannot spell: the file is opened all the same.
if start KvWeaponTable table-Ω '^weapon.dat - Korvane Weapon Table$'; then
    [ -z "$pictures" ] || import -window "$window" "$pictures/windows-table.png"
    # KNUCKLES' Model ID cell, typed over and committed.
    xdotool mousemove --window "$window" 490 106 click 1
    sleep 0.3
    xdotool type --delay 50 501
    xdotool key Return
    save_and_check KvWeaponTable
    stop
fi

# Every caption fits with the fonts Wine draws with, as with Linux's.
# (Without a window the test has nothing to measure: that is a failure too.)
if WINEQT_QPA_PLATFORM=windows WINEQT_FORCE_STDERR_LOGGING=1 timeout 300 "$WINE" \
    "$bin/CaptionTest.exe" >"$work/caption.log" 2>&1 &&
    grep -q "^PASS   : CaptionTest::captionsFitAndKeepApart(projectile weapon)" "$work/caption.log" &&
    ! grep -q "Failed to create platform window" "$work/caption.log"; then
    echo "CaptionTest.exe: every caption fits on the windows platform"
else
    fail "CaptionTest.exe on the windows platform:"
    grep -E "^(FAIL|   )|Failed to create" "$work/caption.log" >&2 || cat "$work/caption.log" >&2
fi
exit $((failures > 0))
