# The Debian packages each command needs; sourced by the tools.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation libcli11-dev
    nlohmann-json3-dev pkgconf libxlsxwriter-dev libzip-dev libpugixml-dev
    libexpat1-dev)
TEST_PACKAGES=(diffutils libgtest-dev libgmock-dev librapidcheck-dev xvfb xdotool imagemagick libreoffice-calc-nogui)
BENCH_PACKAGES=(libbenchmark-dev xvfb xauth)
SCREENSHOT_PACKAGES=(xvfb xdotool imagemagick)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The Windows build of the programs and their tests' run under Wine (tools/wine-test.sh).
WINE_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix googletest wine64 fonts-dejavu-core
    fonts-liberation)
# Qt for Windows, cross-built from Debian's qt6-base source with the host Qt's tools
# (tools/windows-qt.sh).
WINDOWS_QT_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools
    dpkg-dev perl xz-utils)
# kvw's xlsx libraries for Windows, cross-built from Debian's sources (tools/windows-libs.sh).
WINDOWS_LIBS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev
    xz-utils)
# The Windows setup program and zip (tools/windows-package-test.sh); wrestool reads the
# programs' icons and version information.
WINDOWS_PACKAGE_PACKAGES=(nsis unzip icoutils)
CHECK_PACKAGES=(desktop-file-utils appstream)
PACKAGE_PACKAGES=(desktop-file-utils appstream lintian dpkg-dev file)
ICON_PACKAGES=(librsvg2-bin icoutils imagemagick)
