#!/usr/bin/env bash
# The Windows setup program and zip, made by CPack (NSIS through Debian's makensis) from the
# Windows build, tried under Wine on Xvfb: a silent install into a folder of our choosing, a
# Start-menu entry for each window, both windows started from where they were installed (with
# nothing but the installed folder to find their DLLs in), `kvw --version` naming project()'s
# version, the zip holding the same files, and a silent uninstall that leaves no program file
# and no entry behind. Every step is bounded in time.
#   tools/windows-package-test.sh [BUILD]      # BUILD: build/windows, made by tools/wine-test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINE_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}" "${WINDOWS_PACKAGE_PACKAGES[@]}"
version=$(sed -n 's/^project(KvWeaponEditor VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")
name=kv-weapon-editor-$version-win64
rm -f "$build/$name.exe" "$build/$name.zip"
started=$SECONDS
(cd "$build" && timeout 900 cpack -G "NSIS;ZIP" >/dev/null)
echo "setup program and zip made in $((SECONDS - started)) s"

source "$root/tools/xvfb-display.sh"
# Wine's desktop process starts with the prefix and keeps the display it saw then.
source "$root/tools/wine-prefix.sh"
trap display_finish EXIT
unset WINEPATH

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A folder of our own (NSIS takes /D= only unquoted, so with no space in it).
target='C:\KvWeaponEditorTest'
installed="$WINEPREFIX/drive_c/KvWeaponEditorTest"
timeout 300 "$WINE" "$(win_path "$build/$name.exe")" /S "/D=$target"
for file in bin/VoVodariZo.exe bin/KvWeaponTable.exe bin/kvw.exe bin/Qt6Core.dll bin/Qt6Gui.dll \
    bin/Qt6Widgets.dll bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll \
    bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll LICENSE.txt Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the setup program installed no $file"
done
[ ! -e "$installed/bin/Qt6Test.dll" ] || fail "the tests' Qt6Test.dll was installed"
for entry in "Kv Weapon Editor" "Kv Weapon Table"; do
    [ -n "$(find "$WINEPREFIX/drive_c" -name "$entry.lnk")" ] || fail "no Start-menu entry $entry"
done

out=$(timeout 60 "$WINE" "$target\\bin\\kvw.exe" --version 2>&1 | tr -d '\r') || true
[ "$out" = "kvw $version" ] || fail "installed kvw --version printed '$out', not 'kvw $version'"

cp "$root/examples/weapon.dat" "$work/"
for program in VoVodariZo:'^Korvane Weapon Editor' KvWeaponTable:'Korvane Weapon Table$'; do
    exe=${program%%:*}
    "$WINE" "$target\\bin\\$exe.exe" "$(win_path "$work/weapon.dat")" >"$work/$exe.log" 2>&1 &
    app=$!
    if timeout 60 xdotool search --sync --onlyvisible --name "${program#*:}" >/dev/null; then
        echo "$exe.exe starts from the installed folder"
    else
        fail "the installed $exe.exe showed no window"
    fi
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
done

# The zip: the same files (the uninstaller aside), and its kvw runs where it is unpacked.
unzip -q "$build/$name.zip" -d "$work/zip"
zip_files=$(cd "$work/zip/$name" && find . -type f | sort)
setup_files=$(cd "$installed" && find . -type f ! -name Uninstall.exe | sort)
[ "$zip_files" = "$setup_files" ] || fail "the zip and the setup program hold different files:
$(diff <(echo "$zip_files") <(echo "$setup_files"))"
out=$(timeout 60 "$WINE" "$(win_path "$work/zip/$name/bin/kvw.exe")" --version 2>&1 | tr -d '\r') || true
[ "$out" = "kvw $version" ] || fail "the zip's kvw --version printed '$out'"

# The uninstaller runs from a copy of itself and returns at once: wait for it to finish.
timeout 120 "$WINE" "$target\\Uninstall.exe" /S
for _ in $(seq 120); do
    [ -n "$(find "$installed" -type f 2>/dev/null)" ] || break
    sleep 0.5
done
left=$(find "$installed" -type f 2>/dev/null) || true
[ -z "$left" ] || fail "the uninstaller left: $left"
for entry in "Kv Weapon Editor" "Kv Weapon Table"; do
    [ -z "$(find "$WINEPREFIX/drive_c" -name "$entry.lnk")" ] || fail "Start-menu entry $entry left"
done
[ "$failures" = 0 ] && echo "$name.exe: silent install, both windows, kvw $version, silent uninstall"
exit $((failures > 0))
