#!/usr/bin/env bash
# Installs the Debian package on this machine, starts the installed editor offscreen, runs
# the installed kvw when the package has it, removes the package again and checks it with
# lintian. Needs root. Usage: package-test.sh [BUILD_FOLDER] (as for package.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(bash "$root/tools/package.sh" "$@" | tail -n 1)
name=$(dpkg-deb --field "$deb" Package)
echo "== $deb"

echo "== lintian"
lintian --fail-on error "$deb"

echo "== install"
trap 'dpkg --remove "$name" >/dev/null 2>&1 || true' EXIT
dpkg --install "$deb"
dpkg --listfiles "$name" | while read -r file; do
    if [ -f "$file" ]; then echo "    $file"; fi
done

# The editor has no option that makes it quit by itself: it must still be running when
# stopped after a few seconds, and say nothing on the way.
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
