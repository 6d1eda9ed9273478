#!/usr/bin/env bash
# The table program answers --help and --version with no display, refuses wrong arguments
# with exit 2, and names the version of project().
# Usage: ProgramTest.sh SOURCE_DIR [EMULATOR] KVWEAPONTABLE
set -uo pipefail
source_dir=$1
table=("${@:2}")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
version=$(sed -n 's/^project(KvWeaponEditor VERSION \([0-9][0-9.]*\)[ )].*/\1/p' \
    "$source_dir/CMakeLists.txt")
run() {
    status=0
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "${table[@]}" "$@" 2>&1) ||
        status=$?
    # Windows ends its lines with CR LF.
    out=${out//$'\r'/}
}
run --version
[ "$status" = 0 ] && [ "$out" = "KvWeaponTable $version" ] ||
    fail "--version: exit $status, printed '$out', not 'KvWeaponTable $version'"
run --help
[ "$status" = 0 ] && [[ $out == "Usage: "*"--compare OTHER"* ]] ||
    fail "--help: exit $status, printed '$out'"
run --compare
[ "$status" = 2 ] && [[ $out == *"--compare needs the file to compare with"* ]] ||
    fail "--compare alone: exit $status, printed '$out'"
run a.dat b.dat
[ "$status" = 2 ] && [[ $out == *"only one file can be opened"* ]] ||
    fail "two files: exit $status, printed '$out'"
[ "$failures" = 0 ] && echo "KvWeaponTable: --help, --version and wrong arguments without a display"
exit $((failures > 0))
