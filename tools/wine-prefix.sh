# Sourced by the Wine scripts: a fresh 64-bit Wine prefix for this run, so that nothing a
# previous run left can make a test pass, with one wineserver kept up for the whole run (each
# program then starts in a moment) and removed on exit. Sets WINEPREFIX, WINE and WINESERVER;
# win_path turns a path of this machine into the Windows path Wine sees it at.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kv-wine.XXXXXX")
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
wine_cleanup() {
    timeout 60 "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap wine_cleanup EXIT
"$WINESERVER" -p
# The first start creates the prefix, which takes the longest.
timeout 300 "$WINE" wineboot --init 2>/dev/null
win_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
