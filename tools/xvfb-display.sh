# Sourced by the scripts that draw windows: a display of our own under Xvfb (DISPLAY set), a
# scratch folder $work, and $app for the caller's program. On exit the program and Xvfb are
# ended, a Wine prefix the caller set up since (tools/wine-prefix.sh) is removed, and $work
# goes; a caller that sources wine-prefix.sh afterwards sets `trap display_finish EXIT` again.
work=$(mktemp -d)
xvfb=""
app=""
display_finish() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    if declare -F wine_cleanup >/dev/null; then
        wine_cleanup 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap display_finish EXIT
# Xvfb names its display number once it accepts clients: on a loaded machine that may take a
# while.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
