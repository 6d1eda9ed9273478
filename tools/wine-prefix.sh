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
win_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
"$WINESERVER" -p
# The first start creates the prefix, which takes the longest.
timeout 300 "$WINE" wineboot --init 2>/dev/null
# Windows' interface faces are not on this machine: Wine draws them with Liberation Sans, which
# has the widths of Windows' Arial, as a Debian machine draws the windows; smoothed, as
# Windows draws them, for unsmoothed Wine drops the thinnest letters (I) of small text.
cat >"$prefix/fonts.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="Liberation Sans"
"Segoe UI"="Liberation Sans"
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"
"Microsoft Sans Serif"="Liberation Sans"
"MS Sans Serif"="Liberation Sans"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000002
"FontSmoothingGamma"=dword:00000578
"FontSmoothingOrientation"=dword:00000001
REG
timeout 60 "$WINE" regedit /S "$(win_path "$prefix/fonts.reg")"
