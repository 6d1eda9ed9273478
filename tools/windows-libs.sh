#!/usr/bin/env bash
# Builds the libraries kvw's xlsx tables need for 64-bit Windows (libxlsxwriter, libzip,
# pugixml, expat) from Debian's own source packages with MinGW-w64, once, as static libraries
# into a cache folder beside Qt's (tools/windows-qt.sh); zlib is Debian's build for MinGW,
# libz-mingw-w64-dev. Static, so that kvw.exe needs no DLL of theirs and can sit alone in the
# folder that goes on the PATH. Prints the folder's path on stdout, all else on stderr.
#   bash tools/windows-libs.sh              # builds them if missing
#   KV_WINDOWS_LIBS=/some/dir bash ...      # another cache folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec 3>&1 1>&2
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINDOWS_LIBS_PACKAGES[@]}"
source "$root/tools/windows-source.sh"

toolchain=win64-mingw-posix
prefix=${KV_WINDOWS_LIBS:-$(windows_cache)/xlsx-$toolchain}
cache=$(dirname "$prefix")
mkdir -p "$cache"

# Each library: its Debian source package and how it is configured. Only what kvw's tables
# use is built: no tools, tests or documentation; libzip without encryption and without the
# compression methods other than deflate, which xlsx files do not use.
libraries=(expat pugixml libzip libxlsxwriter)
declare -A options=(
    [expat]="-DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON"
    [pugixml]="-DPUGIXML_BUILD_TESTS=OFF"
    [libzip]="-DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF
        -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF"
    # Its own minizip, as Debian's MinGW has none; tmpfileplus makes its temporary files in
    # the user's temporary folder where the C library's tmpfile() would use the drive's root.
    [libxlsxwriter]="-DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF -DBUILD_TESTS=OFF
        -DBUILD_EXAMPLES=OFF"
)
zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
# Rebuilt whenever this script changes: it takes less than a minute.
stamp="$(sha256sum <"$0" | cut -c1-16), zlib $zlib, $(x86_64-w64-mingw32-gcc-posix -dumpfullversion)"
built() { [ -f "$prefix/kv-libs-build.txt" ] && [ "$(cat "$prefix/kv-libs-build.txt")" = "$stamp" ]; }
if built; then
    echo "$prefix" >&3
    exit 0
fi

exec 9>"$cache/.lock"
flock 9
if built; then
    echo "$prefix" >&3
    exit 0
fi
started=$SECONDS
partial="$prefix.partial"
work="$cache/build-xlsx-$toolchain"
rm -rf "$partial" "$work"
mkdir -p "$partial/licenses" "$work"
for library in "${libraries[@]}"; do
    # The newest version Debian has, with its patches applied; its copyright file and
    # version go beside the libraries for the packages' licence folder.
    source_dir=$(windows_source "$library" "$work/$library")
    dsc=$(cd "$work/$library" && ls ./*.dsc)
    version=${dsc#./${library}_}
    echo "$library ${version%.dsc}" >>"$partial/licenses/sources.txt"
    cp "$source_dir/debian/copyright" "$partial/licenses/$library.copyright"
    if [ "$library" = expat ]; then
        # Its CMake project is in a subfolder. Debian's security fixes test XML_DTD's value,
        # which only its autotools build (Debian's) gives it: CMake's gets the same.
        source_dir=$source_dir/expat
        sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$source_dir/expat_config.h.cmake"
    fi
    # shellcheck disable=SC2086 # the options are words
    cmake -S "$source_dir" -B "$work/$library/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$partial" -DCMAKE_PREFIX_PATH="$partial" \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a ${options[$library]}
    cmake --build "$work/$library/build" --parallel "${KV_JOBS:-$(nproc)}"
    cmake --install "$work/$library/build"
done
# zlib's static library beside theirs, so that the -lz they name finds it there, not the
# import library of zlib1.dll that MinGW's folder has too.
cp /usr/x86_64-w64-mingw32/lib/libz.a "$partial/lib/"
cp /usr/x86_64-w64-mingw32/include/zlib.h /usr/x86_64-w64-mingw32/include/zconf.h "$partial/include/"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$partial/licenses/zlib.copyright"
echo "zlib $zlib (libz-mingw-w64-dev)" >>"$partial/licenses/sources.txt"

# pkg-config files describe shared libraries; these are static, so each names what it needs
# itself (its private libraries) and the define its headers want for a static build.
for pc in "$partial"/lib/pkgconfig/*.pc; do
    sed -i -e 's/^Libs\.private:/Libs.static:/' -e 's/^Requires\.private:/Requires:/' "$pc"
    private=$(sed -n 's/^Libs\.static://p' "$pc")
    sed -i -e '/^Libs\.static:/d' -e "s|^Libs:.*|&$private|" "$pc"
done
sed -i 's|^Cflags:.*|& -DXML_STATIC|' "$partial/lib/pkgconfig/expat.pc"
sed -i 's|^Cflags:.*|& -DZIP_STATIC|' "$partial/lib/pkgconfig/libzip.pc"

# They were installed into the folder that is now renamed.
grep -rlIF "$partial" "$partial" | xargs -r sed -i "s|$partial|$prefix|g"

echo "$stamp" >"$partial/kv-libs-build.txt"
rm -rf "$prefix"
mv "$partial" "$prefix"
rm -rf "$work"
echo "xlsx libraries for Windows built in $((SECONDS - started)) s"
echo "$prefix" >&3
