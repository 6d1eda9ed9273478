#!/usr/bin/env bash
# The editor starts beside its own copy of the sample, outside the tracked tree.
set -euo pipefail
script=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$root/examples"
printf '# shipped\r\nENDWEAPONDATA\r\n' >"$root/examples/weapon.dat"
cp "$root/examples/weapon.dat" "$root/shipped"

folder=$(bash "$script" "$root")
[ "$folder" = "$root/build/sample" ] || fail "starts in '$folder'"
cmp -s "$root/shipped" "$folder/weapon.dat" || fail "the copy differs from the sample"

# What the user saved there is theirs: the next start keeps it.
printf 'saved\r\n' >"$folder/weapon.dat"
bash "$script" "$root" >/dev/null
[ "$(cat "$folder/weapon.dat")" = $'saved\r' ] || fail "the next start replaced saved work"

# A removed copy is made afresh.
rm "$folder/weapon.dat"
bash "$script" "$root" >/dev/null
cmp -s "$root/shipped" "$folder/weapon.dat" || fail "no fresh copy after removal"

cmp -s "$root/shipped" "$root/examples/weapon.dat" || fail "the sample changed"
echo "PASS"
