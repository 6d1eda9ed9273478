# The Debian packages each command needs; sourced by the tools.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev libgmock-dev)
BENCH_PACKAGES=(libbenchmark-dev)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
CHECK_PACKAGES=(desktop-file-utils appstream)
PACKAGE_PACKAGES=(desktop-file-utils appstream lintian dpkg-dev file)
ICON_PACKAGES=(librsvg2-bin)
