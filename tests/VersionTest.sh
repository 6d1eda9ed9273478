#!/usr/bin/env bash
# Both programs and every built file that names a version name the one in project(), read
# here from CMakeLists.txt itself. The editor answers --help and --version with no display.
# Usage: VersionTest.sh SOURCE_DIR BUILD_DIR KVW [EDITOR]
set -uo pipefail
source_dir=$1
build_dir=$2
kvw=$3
editor=${4:-}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

version=$(sed -n 's/^project(KvWeaponEditor VERSION \([0-9][0-9.]*\)[ )].*/\1/p' \
    "$source_dir/CMakeLists.txt")
[ -n "$version" ] || {
    echo "FAIL: no VERSION in project() of $source_dir/CMakeLists.txt" >&2
    exit 1
}
echo "project() VERSION: $version"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a program without any display; sets status, out and err.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$@" \
        >"$scratch/out" 2>"$scratch/err" || status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

# program | arguments | what stdout must be ("=" exactly, "~" contain each ";"-separated part)
cases=(
    "$kvw|--version|=kvw $version"
)
if [ -n "$editor" ]; then
    cases+=(
        "$editor|--version|=VoVodariZo $version"
        "$editor|-v|=VoVodariZo $version"
        "$editor|weapon.dat --version|=VoVodariZo $version"
        "$editor|--help|~Usage: $editor [OPTIONS] [FILE];FILE ;--help;--version"
        "$editor|-h|~Usage: $editor [OPTIONS] [FILE]"
    )
fi
for case in "${cases[@]}"; do
    IFS='|' read -r program arguments expected <<<"$case"
    # shellcheck disable=SC2086 # the arguments are words
    run "$program" $arguments
    what="$(basename "$program") $arguments"
    [ "$status" -eq 0 ] || fail "$what: exit $status: $err"
    [ -z "$err" ] || fail "$what: said on stderr: $err"
    case $expected in
    =*) [ "$out" = "${expected#=}" ] || fail "$what: printed '$out', not '${expected#=}'" ;;
    ~*)
        IFS=';' read -r -a parts <<<"${expected#\~}"
        for part in "${parts[@]}"; do
            [[ $out == *"$part"* ]] || fail "$what: printed no '$part' in: $out"
        done
        ;;
    esac
done

# What the build writes for the package: the same version in each.
# file below BUILD_DIR | text that must be in it
files=(
    "share/changelog.Debian|kv-weapon-editor ($version-1) unstable;"
    "share/org.kvweapon.VoVodariZo.metainfo.xml|<release version=\"$version\""
    "CPackConfig.cmake|set(CPACK_PACKAGE_VERSION \"$version\")"
    "share/man/kvw.1|\"Kv Weapon Editor $version\" \"User Commands\""
)
if [ -n "$editor" ]; then
    files+=("share/man/VoVodariZo.1|\"Kv Weapon Editor $version\" \"User Commands\"")
fi
for entry in "${files[@]}"; do
    IFS='|' read -r file text <<<"$entry"
    if [ ! -f "$build_dir/$file" ]; then
        fail "$file was not written"
    elif ! grep -qF -- "$text" "$build_dir/$file"; then
        fail "$file does not say '$text'"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "every program and file names version $version"
