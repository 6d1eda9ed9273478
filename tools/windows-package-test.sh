#!/usr/bin/env bash
# The Windows setup program and zip, made by CPack (NSIS through Debian's makensis, with our
# script share/windows/NSIS.template.in) from the Windows build, tried under Wine on Xvfb:
#  - each program and the setup program carry the project's icon (16 to 256 pixels) and
#    version information naming project()'s version (read with wrestool);
#  - the licences folder holds the licence of every component shipped, each DLL's included,
#    and the libraries Qt compiled in as its DLLs show them;
#  - a machine-wide silent install: the files, a Start-menu folder without the version, the
#    Add/Remove Programs entry (location, size, version, publisher, README), "Open with" for
#    .dat without becoming its default program, kvw found by a new cmd, an xlsx round trip
#    with the installed kvw.exe, both windows started from where they were installed;
#  - the zip holding the same files, its kvw running where it is unpacked;
#  - a second install into another folder removing the first copy;
#  - a per-user install with no administrator rights needed, beside a long user PATH;
#  - each silent uninstall leaving no file, no Start-menu entry and the registry as it was
#    before (the user's PATH byte for byte).
# Every step is bounded in time.
#   tools/windows-package-test.sh [BUILD]      # BUILD: build/windows, made by tools/wine-test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINE_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}" "${WINDOWS_PACKAGE_PACKAGES[@]}"
version=$(sed -n 's/^project(KvWeaponEditor VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")
name=kv-weapon-editor-$version-win64
setup=$build/$name.exe
rm -f "$setup" "$build/$name.zip"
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

# The zip first: the files every check of what is shipped looks at.
unzip -q "$build/$name.zip" -d "$work/zip"
unpacked=$work/zip/$name

# Icons and version information: a group icon holding 16 to 256 pixels, and the version
# strings (UTF-16 in the resource) naming the product and project()'s version.
check_resources() { # FILE DESCRIPTION
    local file=$1 description=$2 label
    label=$(basename "$file")
    if [ ! -f "$file" ]; then
        fail "no $file"
        return
    fi
    # The group icon's directory: a 6-byte header, then 14 bytes a picture, its width first
    # (0 for 256).
    local sizes
    sizes=$({ wrestool --extract --raw --type=14 "$file" 2>/dev/null || true; } | od -An -tu1 -v |
        tr -s ' \n' '\n' | sed '/^$/d' |
        awk 'NR > 6 && (NR - 7) % 14 == 0 { print ($1 == 0 ? 256 : $1) }' | sort -n -u | tr '\n' ' ')
    for size in 16 32 48 256; do
        [[ " $sizes" == *" $size "* ]] || fail "$label's icon has no $size px picture (has: $sizes)"
    done
    local strings
    strings=$({ wrestool --extract --raw --type=16 "$file" 2>/dev/null || true; } | strings -e l -n 3)
    [ -n "$strings" ] || fail "$label has no version information"
    for pair in "ProductName=Kv Weapon Editor" "ProductVersion=$version" "FileVersion=$version" \
        "FileDescription=$description" "CompanyName=Kv Weapon Editor maintainers"; do
        grep -qxF "${pair#*=}" <<<"$(grep -A1 -xF "${pair%%=*}" <<<"$strings" | tail -n 1)" ||
            fail "$label's version information has no ${pair%%=*} '${pair#*=}'"
    done
    grep -q '^Copyright .*Kv Weapon Editor maintainers' <<<"$strings" ||
        fail "$label's version information has no copyright"
}
check_resources "$unpacked/bin/VoVodariZo.exe" "Kv Weapon Editor"
check_resources "$unpacked/bin/KvWeaponTable.exe" "Kv Weapon Table"
check_resources "$unpacked/cmd/kvw.exe" "Kv Weapon Editor's command line, kvw"
check_resources "$setup" "Kv Weapon Editor $version setup"

# Licences: each shipped binary's component has its text, named in the README with the
# Debian source package and version it was built from or linked with.
licenses=$unpacked/licenses
[ -f "$licenses/README.txt" ] || fail "no licenses/README.txt"
covers() { # TEXT COMPONENT...: the licence files of a shipped file
    local file=$1
    shift
    for text in "$@"; do
        if [ ! -s "$licenses/$text" ]; then
            fail "$file is shipped, but licenses/$text is not"
        elif ! grep -qx "  Text: $text" "$licenses/README.txt"; then
            fail "licenses/README.txt does not name $text"
        elif ! grep -qi 'copyright' "$licenses/$text"; then
            fail "licenses/$text names no copyright"
        fi
    done
}
while IFS= read -r file; do
    case $file in
    ./bin/VoVodariZo.exe | ./bin/KvWeaponTable.exe) covers "$file" kv-weapon-editor.txt mingw-w64.txt ;;
    ./cmd/kvw.exe)
        covers "$file" kv-weapon-editor.txt mingw-w64.txt gcc-mingw-w64.txt cli11.txt \
            nlohmann-json3.txt libxlsxwriter.txt libzip.txt pugixml.txt expat.txt zlib.txt
        ;;
    ./bin/Qt6*.dll | ./bin/platforms/*.dll | ./bin/styles/*.dll | ./bin/imageformats/*.dll)
        covers "$file" qt6-base.txt qt6-base-bundled.txt
        ;;
    ./bin/libstdc++-6.dll | ./bin/libgcc_s_seh-1.dll) covers "$file" gcc-mingw-w64.txt ;;
    ./bin/libwinpthread-1.dll) covers "$file" mingw-w64.txt ;;
    *.dll | *.exe) fail "$file is shipped with no licence known for it" ;;
    esac
done < <(cd "$unpacked" && find . -type f \( -name '*.dll' -o -name '*.exe' \) | sort)
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$licenses/gcc-mingw-w64.txt" ||
    fail "the GCC runtime's licence does not carry its exception"
grep -q 'winpthreads' "$licenses/mingw-w64.txt" || fail "the MinGW-w64 licence does not cover winpthreads"
for source in "qt6-base " "gcc-mingw-w64 " "mingw-w64 " "cli11 " "nlohmann-json3 " "libxlsxwriter " \
    "libzip " "pugixml " "expat " "zlib "; do
    grep -q "^  Debian source package: $source[0-9]" "$licenses/README.txt" ||
        fail "licenses/README.txt gives no version of Debian's ${source% }"
done
# The libraries Qt compiled in, as its DLLs show them: each needs its attribution.
for found in "Qt6Core.dll:deflate 1.2:(zlib)" "Qt6Core.dll:PCRE2:Name: PCRE2" \
    "Qt6Gui.dll:FREETYPE_PROPERTIES:Name: Freetype 2" "Qt6Gui.dll:HB_SHAPER_LIST:Name: HarfBuzz-NG" \
    "Qt6Gui.dll:libpng version:Name: LibPNG" "Qt6Gui.dll:md4c:Name: MD4C" \
    "imageformats/qjpeg.dll:libjpeg-turbo:Name: LibJPEG-turbo"; do
    IFS=: read -r dll mark attribution <<<"$found"
    if strings -a "$unpacked/bin/$dll" | grep -qF "$mark"; then
        grep -qF "$attribution" "$licenses/qt6-base-bundled.txt" ||
            fail "$dll holds '$mark', but qt6-base-bundled.txt has no '$attribution'"
    fi
done
# Every full licence text a copyright file refers to is there.
while IFS= read -r text; do
    [ -s "$licenses/common-licenses/$text.txt" ] || fail "no licenses/common-licenses/$text.txt"
done < <(grep -oh '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$licenses"/*.txt |
    sed 's|.*/||' | sort -u)
# kvw on the PATH may share its folder with nothing: no DLL of ours for other programs to find.
[ "$(cd "$unpacked/cmd" && ls)" = kvw.exe ] || fail "cmd holds more than kvw.exe: $(ls "$unpacked/cmd")"
if x86_64-w64-mingw32-objdump -p "$unpacked/cmd/kvw.exe" | grep -i 'DLL Name: lib'; then
    fail "kvw.exe needs DLLs that are not beside it"
fi

# The registry as a user's programs see it, less what Wine itself changes on its own; the
# Path value of the user's environment is shown whole.
registry() { # FILE
    local raw=$work/registry.reg
    : >"$1"
    for key in 'HKEY_CURRENT_USER\Software' 'HKEY_CURRENT_USER\Environment' \
        'HKEY_LOCAL_MACHINE\Software' \
        'HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager\Environment'; do
        rm -f "$raw"
        timeout 60 "$WINE" reg export "$key" "$(win_path "$raw")" /y >/dev/null 2>&1 || continue
        iconv -f UTF-16LE -t UTF-8 "$raw" | tr -d '\r' |
            awk '/^\[/ { keep = ($0 !~ /\\Wine(\\|\])|\\Explorer\\|MuiCache|\\NetworkCards|\\ShellNoRoam|\\Notifications|\\RunMRU/) } keep' >>"$1"
    done
}
# Keys every Windows has, which a fresh Wine prefix has not yet: an uninstaller leaves them.
for key in 'HKCU\Software\Classes' 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Classes' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    timeout 60 "$WINE" reg add "$key" /f >/dev/null
done
registry "$work/before-machine.reg"
kvw_on_path() { # prints what a new console's "kvw --version" prints
    timeout 60 "$WINE" cmd /c "kvw --version" 2>/dev/null | tr -d '\r' || true
}

# The machine-wide install, into a folder of our own (NSIS takes /D= only unquoted, so with no
# space in it).
target='C:\KvWeaponEditorTest'
installed="$WINEPREFIX/drive_c/KvWeaponEditorTest"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kv Weapon Editor'
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kv Weapon Editor"
[ -z "$(kvw_on_path)" ] || fail "kvw is on the PATH before it is installed"
timeout 300 "$WINE" "$(win_path "$setup")" /S /AllUsers "/D=$target" || fail "the machine-wide install failed"
for file in bin/VoVodariZo.exe bin/KvWeaponTable.exe cmd/kvw.exe bin/Qt6Core.dll bin/Qt6Gui.dll \
    bin/Qt6Widgets.dll bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll \
    bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll LICENSE.txt README.txt \
    licenses/README.txt Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the setup program installed no $file"
done
[ ! -e "$installed/bin/Qt6Test.dll" ] || fail "the tests' Qt6Test.dll was installed"
for entry in "Kv Weapon Editor" "Kv Weapon Table"; do
    [ -f "$start_menu/$entry.lnk" ] || fail "no Start-menu entry $entry in a folder named without the version"
done
value() { # KEY [NAME]: the data of the value (the key's default without NAME), as reg shows it
    local query=(/ve) shown='(Default)'
    [ -z "${2:-}" ] || query=(/v "$2") shown=$2
    { timeout 60 "$WINE" reg query "$1" "${query[@]}" 2>/dev/null || true; } | tr -d '\r' |
        sed -n "s/^ *$shown *REG_[A-Z_]* *//p"
}
[ "$(value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "Add/Remove Programs shows no version $version"
[ "$(value "$uninstall_key" Publisher)" = "Kv Weapon Editor maintainers" ] || fail "Add/Remove Programs shows no publisher"
[ "$(value "$uninstall_key" InstallLocation)" = "$target" ] || fail "Add/Remove Programs shows no location"
[ "$(value "$uninstall_key" HelpLink)" = "$target\\README.txt" ] || fail "Add/Remove Programs has no link to the README"
size=$(value "$uninstall_key" EstimatedSize)
kib=$(du -sk "$installed" 2>/dev/null | cut -f1) || true
[ -n "$size" ] && [ $((size)) -gt $((kib / 2)) ] && [ $((size)) -le $((kib * 2)) ] ||
    fail "Add/Remove Programs shows the size '$size' KiB, the folder has $kib"
for progid in KvWeaponEditor.WeaponFile KvWeaponTable.WeaponFile; do
    timeout 60 "$WINE" reg query 'HKLM\Software\Classes\.dat\OpenWithProgids' /v "$progid" >/dev/null 2>&1 ||
        fail "no \"Open with\" entry $progid for .dat"
done
default=$(value 'HKLM\Software\Classes\.dat')
[ -z "$default" ] || [ "$default" = "(value not set)" ] ||
    fail "the setup program made itself the default for .dat: $default"
command=$(value 'HKLM\Software\Classes\KvWeaponEditor.WeaponFile\shell\open\command')
[ "$command" = "\"$target\\bin\\VoVodariZo.exe\" \"%1\"" ] || fail "\"Open with\" runs '$command'"

out=$(kvw_on_path)
[ "$out" = "kvw $version" ] || fail "a new cmd's kvw --version printed '$out', not 'kvw $version'"

# The installed kvw writes and reads xlsx: the untouched round trip changes no byte.
cp "$root/examples/weapon.dat" "$work/weapon.dat"
cp "$work/weapon.dat" "$work/round-trip.dat"
if ! timeout 60 "$WINE" "$target\\cmd\\kvw.exe" export "$(win_path "$work/weapon.dat")" --format xlsx \
    -o "$(win_path "$work/weapons.xlsx")"; then
    fail "the installed kvw.exe exported no xlsx"
elif ! unzip -l "$work/weapons.xlsx" | grep -q 'xl/worksheets/sheet1.xml'; then
    fail "the installed kvw.exe's weapons.xlsx is no workbook"
elif ! timeout 60 "$WINE" "$target\\cmd\\kvw.exe" import "$(win_path "$work/round-trip.dat")" \
    "$(win_path "$work/weapons.xlsx")"; then
    fail "the installed kvw.exe did not import its own xlsx"
elif ! cmp -s "$work/weapon.dat" "$work/round-trip.dat"; then
    fail "the untouched xlsx round trip changed weapon.dat"
else
    echo "the installed kvw.exe: xlsx written and read back, no byte changed"
fi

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
zip_files=$(cd "$unpacked" && find . -type f | sort)
setup_files=$(cd "$installed" && find . -type f ! -name Uninstall.exe | sort)
[ "$zip_files" = "$setup_files" ] || fail "the zip and the setup program hold different files:
$(diff <(echo "$zip_files") <(echo "$setup_files"))"
out=$(timeout 60 "$WINE" "$(win_path "$unpacked/cmd/kvw.exe")" --version 2>&1 | tr -d '\r') || true
[ "$out" = "kvw $version" ] || fail "the zip's kvw --version printed '$out'"

# The uninstaller runs from a copy of itself and returns at once: wait for its files to go.
wait_gone() { # FOLDER
    for _ in $(seq 120); do
        [ -n "$(find "$1" -type f 2>/dev/null)" ] || return 0
        sleep 0.5
    done
}
# Installing again into another folder takes the first copy away, its PATH entry included.
moved='C:\KvWeaponEditorMoved'
timeout 300 "$WINE" "$(win_path "$setup")" /S /AllUsers "/D=$moved" || fail "the install into another folder failed"
left=$(find "$installed" -type f 2>/dev/null) || true
[ -z "$left" ] || fail "installing into another folder left the first copy: $left"
[ "$(value "$uninstall_key" InstallLocation)" = "$moved" ] || fail "Add/Remove Programs does not show the new folder"
path=$(value 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' Path)
[[ "$path" != *"$target"* ]] || fail "the first copy's folder stayed on the PATH: $path"
[[ "$path" == *"$moved\\cmd"* ]] || fail "the new folder is not on the PATH: $path"

timeout 120 "$WINE" "$moved\\Uninstall.exe" /S || fail "the machine-wide uninstall failed"
wait_gone "$WINEPREFIX/drive_c/KvWeaponEditorMoved"
left=$(find "$WINEPREFIX/drive_c/KvWeaponEditorMoved" "$start_menu" 2>/dev/null) || true
[ -z "$left" ] || fail "the uninstaller left: $left"
[ -z "$(kvw_on_path)" ] || fail "kvw is still found by a new cmd after uninstalling"
registry "$work/after-machine.reg"
diff "$work/before-machine.reg" "$work/after-machine.reg" >"$work/machine.diff" ||
    fail "the machine-wide uninstall left the registry changed:
$(cat "$work/machine.diff")"

# The per-user install, into the user's own programs folder, beside a user PATH longer than
# the installer's strings can hold.
long_path=""
for i in $(seq 60); do
    long_path+="C:\\Tools\\Tool number $i\\bin;"
done
long_path+='%USERPROFILE%\bin'
timeout 60 "$WINE" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long_path" /f >/dev/null
registry "$work/before-user.reg"
user_folder=$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -n 1)
user_installed="$user_folder/AppData/Local/Programs/Kv Weapon Editor"
timeout 300 "$WINE" "$(win_path "$setup")" /S /CurrentUser || fail "the per-user install failed"
[ -f "$user_installed/cmd/kvw.exe" ] || fail "the per-user install put nothing in the user's programs folder"
[ -f "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kv Weapon Editor/Kv Weapon Editor.lnk" ] ||
    fail "the per-user install made no Start-menu entry of the user's"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kv Weapon Editor'
location=$(value "$user_key" InstallLocation)
[ -n "$location" ] || fail "the per-user install has no Add/Remove Programs entry of the user's"
user_path=$(value 'HKCU\Environment' Path)
[ "$user_path" = "$long_path;$location\\cmd" ] || fail "the user's PATH is not the long one with kvw's folder after it:
$user_path"
# (A new cmd is not asked here: Wine, unlike Windows, hands new programs only the first 1023
# characters of a user's Path. The machine-wide install above has cmd find kvw.)
registry "$work/during-user.reg"
diff <(grep -v '^\[HKEY_CURRENT_USER' "$work/before-user.reg" | sed -n '/^\[HKEY_LOCAL_MACHINE/,$p') \
    <(sed -n '/^\[HKEY_LOCAL_MACHINE/,$p' "$work/during-user.reg") >"$work/user-machine.diff" ||
    fail "the per-user install changed the machine's registry:
$(cat "$work/user-machine.diff")"

# As Add/Remove Programs would: the entry's own silent uninstall command.
quiet=$(value "$user_key" QuietUninstallString)
exe=${quiet% /S}
exe=${exe#\"}
exe=${exe%\"}
[ "$quiet" = "\"$exe\" /S" ] || fail "the per-user entry's silent uninstall command is '$quiet'"
[ -z "$exe" ] || timeout 120 "$WINE" "$exe" /S || fail "the per-user uninstall failed"
wait_gone "$user_installed"
left=$(find "$user_installed" "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kv Weapon Editor" 2>/dev/null) || true
[ -z "$left" ] || fail "the per-user uninstall left: $left"
registry "$work/after-user.reg"
diff "$work/before-user.reg" "$work/after-user.reg" >"$work/user.diff" ||
    fail "the per-user uninstall left the registry changed:
$(cat "$work/user.diff")"
[ "$(value 'HKCU\Environment' Path)" = "$long_path" ] || fail "the user's PATH did not come back as it was"

[ "$failures" = 0 ] && echo "$name.exe: icons, version information, licences; machine-wide and" \
    "per-user installs with kvw on the PATH and xlsx; a move; uninstalls leaving nothing"
exit $((failures > 0))
