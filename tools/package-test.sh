#!/usr/bin/env bash
# Checks the Debian package with lintian, installs it on this machine, checks its licence and
# the version both programs print, starts the installed editor offscreen, runs the installed
# kvw and removes the package again. Needs root. Usage: package-test.sh [BUILD_FOLDER] (as for package.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(bash "$root/tools/package.sh" "$@" | tail -n 1)
name=$(dpkg-deb --field "$deb" Package)
# The upstream version, without Debian's release: what --version prints.
version=$(dpkg-deb --field "$deb" Version)
version=${version%-*}
echo "== $deb"

echo "== lintian"
lintian --fail-on error "$deb"

echo "== install"
trap 'dpkg --remove "$name" >/dev/null 2>&1 || true' EXIT
dpkg --install "$deb"
dpkg --listfiles "$name" | while read -r file; do
    if [ -f "$file" ]; then echo "    $file"; fi
done

# The licence: the copyright file says GPL-3+ for the whole of it, and the text it points
# to is the project's LICENSE.
echo "== licence"
copyright=/usr/share/doc/$name/copyright
if [ ! -f "$copyright" ]; then
    echo "$copyright is not installed"
    exit 1
fi
if ! sed -n '/^Files: \*$/,/^$/p' "$copyright" | grep -qx 'License: GPL-3+'; then
    echo "$copyright does not give GPL-3+ for Files: *"
    exit 1
fi
if ! grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
    ! cmp -s /usr/share/common-licenses/GPL-3 "$root/LICENSE"; then
    echo "$copyright does not point to a licence text that is LICENSE"
    exit 1
fi
echo "    $copyright: GPL-3+, the text of LICENSE"
# Every library the programs load is named there by its Debian source package, but for the C
# and C++ runtime's own.
while read -r library; do
    path=$(ldconfig -p | sed -n "s|^\t$library .*=> ||p" | head -n 1)
    # dpkg knows each file under /lib or /usr/lib, whichever its package names.
    file=$(basename "$(realpath "$path")")
    package=$({ dpkg -S "*/$(basename "$(dirname "$path")")/$file" 2>/dev/null || true; } |
        head -n 1 | cut -d: -f1)
    if [ -z "$package" ]; then
        echo "no package holds $library ($path), which the programs load"
        exit 1
    fi
    source=$(dpkg-query -W -f='${source:Package}' "$package")
    case $source in
    glibc | gcc-[0-9]*) continue ;;
    esac
    if ! grep -q "\b$source\b" "$copyright"; then
        echo "$copyright does not name $source, whose $library the programs load"
        exit 1
    fi
done < <(for program in VoVodariZo KvWeaponTable kvw; do
    objdump -p "/usr/bin/$program" | sed -n 's/^ *NEEDED *//p'
done | sort -u)
echo "    $copyright names the source package of every library the programs load"

# Every program prints the package's version, the windows without a display.
for program in VoVodariZo KvWeaponTable kvw; do
    echo "== /usr/bin/$program --version"
    printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "/usr/bin/$program" --version)
    if [ "$printed" != "$program $version" ]; then
        echo "printed '$printed', not '$program $version'"
        exit 1
    fi
    echo "    $printed"
done
echo "== /usr/bin/VoVodariZo --help"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/VoVodariZo --help

# Without --help or --version the editor does not quit by itself: it must still be running
# when stopped after a few seconds, and say nothing on the way.
echo "== start /usr/bin/VoVodariZo"
log=$(mktemp)
runtime=$(mktemp -d)
status=0
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout -s TERM 5 /usr/bin/VoVodariZo >"$log" 2>&1 || status=$?
if [ "$status" -ne 124 ] || [ -s "$log" ]; then
    echo "the installed editor stopped by itself (exit $status) or reported:"
    cat "$log"
    exit 1
fi
rm -rf "$log" "$runtime"
echo "    ran until stopped"

if [ -x /usr/bin/kvw ]; then
    echo "== /usr/bin/kvw --help"
    /usr/bin/kvw --help
fi

echo "== remove"
dpkg --remove "$name"
trap - EXIT
if [ -e /usr/bin/VoVodariZo ]; then
    echo "/usr/bin/VoVodariZo is still there after the package was removed"
    exit 1
fi
echo "package install, start and removal: ok"
