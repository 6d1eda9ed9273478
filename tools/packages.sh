# The Debian packages each command needs; sourced by the tools.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation)
TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xdotool imagemagick)
BENCH_PACKAGES=(libbenchmark-dev xvfb xauth)
SCREENSHOT_PACKAGES=(xvfb xdotool imagemagick)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
