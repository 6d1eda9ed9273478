#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (Core, Gui, Widgets, Test, and the windows and offscreen platform
# plugins) from Debian's own qt6-base source with MinGW-w64, once, into a cache folder outside
# the checkout; later runs find it there. Prints the folder's path on stdout, all else on stderr.
#   bash tools/windows-qt.sh            # builds it if missing
#   KV_WINDOWS_QT=/some/dir bash ...    # another cache folder
# The Qt is shared: the windows link its DLLs, which the installer places beside them, so a
# user can replace them as the LGPL intends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Everything but the path goes to stderr, so that callers can take the path from stdout.
exec 3>&1 1>&2
source "$root/tools/packages.sh"
bash "$root/tools/setup.sh" "${WINDOWS_QT_PACKAGES[@]}"

# The cross build takes its tools (moc, rcc, uic) from the host Qt, so both must be one version.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
version=${debian_version%%+*}
toolchain=win64-mingw-posix
source "$root/tools/windows-source.sh"
if [ -z "${KV_WINDOWS_QT:-}" ]; then
    KV_WINDOWS_QT=$(windows_cache)/qt-$version-$toolchain
fi
prefix=$KV_WINDOWS_QT
cache=$(dirname "$prefix")
mkdir -p "$cache"

# What the result was built from and how; a cache folder made otherwise is built again.
features=(
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF
    # Debian's source leaves out src/3rdparty/wintab, which only tablet input needs; Qt 6 has
    # no use for the iaccessible2 folder it leaves out too (accessibility goes through UI
    # Automation). The Direct2D platform plugin needs wintab as well and is not wanted; Direct2D
    # itself stays, as the windows plugin's DirectWrite fonts are built with it.
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
    # The offscreen plugin draws text with FreeType on Windows too; Qt's bundled copies serve,
    # as the cross build has no Windows libraries of its own to find.
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
)
stamp="qt6-base $debian_version, $(x86_64-w64-mingw32-g++-posix -dumpfullversion), ${features[*]}"
built() { [ -f "$prefix/kv-qt-build.txt" ] && [ "$(cat "$prefix/kv-qt-build.txt")" = "$stamp" ]; }
if built && [ -f "$prefix/licenses/bundled.txt" ]; then
    echo "$prefix" >&3
    exit 0
fi

# One build at a time per cache; whoever waits finds the finished folder afterwards.
exec 9>"$cache/.lock"
flock 9
started=$SECONDS

# Debian's source of exactly the installed version, with its patches applied.
source_root="$cache/src"
source_dir="$source_root/qt6-base-$version+dfsg"
fetch_source() {
    if [ ! -f "$source_root/qt6-base_$debian_version.dsc" ] || [ ! -d "$source_dir" ]; then
        windows_source "qt6-base=$debian_version" "$source_root" >/dev/null
    fi
}
# What the Qt in folder $1 is made of and under which licences, kept beside it for the
# packages: Debian's copyright file of the source, and the attributions of the libraries Qt
# compiled in from its own copies (cmake/QtBundledLicenses.cmake).
keep_licenses() {
    mkdir -p "$1/licenses"
    cp "$source_dir/debian/copyright" "$1/licenses/copyright"
    echo "qt6-base $debian_version" >"$1/licenses/source.txt"
    cmake -DKV_QT_SOURCE="$source_dir" -DKV_QT_PREFIX="$1" -DKV_OUTPUT="$1/licenses/bundled.txt" \
        -P "$root/cmake/QtBundledLicenses.cmake"
}
# A Qt cached before its licences were kept beside it gets them now.
if built; then
    if [ ! -f "$prefix/licenses/bundled.txt" ]; then
        fetch_source
        keep_licenses "$prefix"
    fi
    echo "$prefix" >&3
    exit 0
fi
fetch_source

build="$cache/build-qt-$version-$toolchain"
partial="$prefix.partial"
rm -rf "$build" "$partial"
jobs=${KV_QT_JOBS:-10}
cmake -S "$source_dir" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$partial" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF "${features[@]}"
cmake --build "$build" --parallel "$jobs"
cmake --install "$build"
keep_licenses "$partial"
echo "$stamp" >"$partial/kv-qt-build.txt"
# Only a complete build takes the cache folder's name.
rm -rf "$prefix"
mv "$partial" "$prefix"
rm -rf "$build"
echo "Qt for Windows built in $((SECONDS - started)) s"
echo "$prefix" >&3
