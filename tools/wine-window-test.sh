#!/usr/bin/env bash
# The Windows build's windows on a real (virtual) display: under Wine on Xvfb, with Qt's
# windows platform plugin, VoVodariZo.exe and KvWeaponTable.exe each open a copy of the sample
# named on their command line, take one edit from the keyboard (KNUCKLES' Model ID 500 becomes
# 501) and save it with Ctrl+S; the saved bytes must be the hand-made fixture's, CR LF and all.
# Started from a console as Windows starts a window program, their --version, --help and the
# table's refusal of a wrong argument show in that console. The windows' status bars and
# messages name files with backslashes; the caption test runs on that display with Wine's
# fonts; at 144 DPI the table window opens within the screen. Every step is bounded in time.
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
for program in VoVodariZo KvWeaponTable CaptionTest ConsoleStart WindowPathsTest TableFirstSizeTest; do
    [ -f "$bin/$program.exe" ] || { echo "no $bin/$program.exe: run tools/wine-test.sh first" >&2; exit 2; }
done
expected="$root/tests/data/windows/weapon-model-id-501.expected"
version=$(sed -n 's/^project(KvWeaponEditor VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")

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

# From a console: Windows gives a window program no standard handles, so what it prints reaches
# the console only through the console itself.
console_says() { # PROGRAM ARGUMENT...: sets said (what the console shows) and status
    status=0
    said=$(timeout 60 "$WINE" "$bin/ConsoleStart.exe" "$(win_path "$bin/$1.exe")" "${@:2}" 2>/dev/null |
        tr -d '\r') || status=$?
}
console_says VoVodariZo --version
[ "$status" = 0 ] && [ "$said" = "VoVodariZo $version" ] ||
    fail "VoVodariZo.exe --version from a console: exit $status, the console shows '$said'"
console_says VoVodariZo --help
[ "$status" = 0 ] && [[ $said == "Usage: "*"-v, --version  print the version and exit"* ]] ||
    fail "VoVodariZo.exe --help from a console: exit $status, the console shows '$said'"
console_says KvWeaponTable --version
[ "$status" = 0 ] && [ "$said" = "KvWeaponTable $version" ] ||
    fail "KvWeaponTable.exe --version from a console: exit $status, the console shows '$said'"
console_says KvWeaponTable --compare
[ "$status" = 2 ] && [[ $said == *"--compare needs the file to compare with"*"Usage: "* ]] ||
    fail "KvWeaponTable.exe --compare from a console: exit $status, the console shows '$said'"
[ "$failures" != 0 ] || echo "VoVodariZo.exe and KvWeaponTable.exe: --version and --help reach the console"

# Runs a QtTest program on the windows platform; every named test function must pass.
windows_platform_test() { # PROGRAM FUNCTION...
    local log="$work/$1.log"
    if WINEQT_QPA_PLATFORM=windows WINEQT_FORCE_STDERR_LOGGING=1 timeout 300 "$WINE" \
        "$bin/$1.exe" "${@:2}" >"$log" 2>&1 && ! grep -q "Failed to create platform window" "$log"; then
        for function in "${@:2}"; do
            grep -q "^PASS   : [A-Za-z]*::$function(" "$log" || fail "$1.exe ran no $function"
        done
        return 0
    fi
    fail "$1.exe on the windows platform:"
    grep -E "^(FAIL|QINFO|   )|Failed to create" "$log" >&2 || cat "$log" >&2
    return 1
}
# Paths in the status bars and messages have the system's separators.
windows_platform_test WindowPathsTest editorStatusBarNamesTheFileAsTheSystemDoes \
    tableNamesFilesAsTheSystemDoes && echo "the windows name files with backslashes"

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

# At 144 DPI (Windows' 150 %) on this 1280x1024 screen the table window's 900x600 would be
# 1350 pixels wide: it opens within the screen instead, as Qt sees it and as X shows it.
timeout 60 "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
windows_platform_test TableFirstSizeTest theWindowFitsItsScreen &&
    grep "^QINFO" "$work/TableFirstSizeTest.log" | sed 's/^QINFO *: [^(]*(\([^)]*\)) /TableFirstSizeTest.exe at 144 DPI, \1: /'
if start KvWeaponTable table-144dpi '^weapon.dat - Korvane Weapon Table$'; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ]; then
        echo "KvWeaponTable.exe at 144 DPI: ${WIDTH}x$HEIGHT at $X,$Y on the 1280x1024 screen"
    else
        fail "KvWeaponTable.exe at 144 DPI: ${WIDTH}x$HEIGHT at $X,$Y passes the 1280x1024 screen's edge"
    fi
    stop
fi
exit $((failures > 0))
