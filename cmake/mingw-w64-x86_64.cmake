# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX threads flavour):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKV_WINDOWS_QT=$(bash tools/windows-qt.sh) -DKV_WINDOWS_LIBS=$(bash tools/windows-libs.sh)
# or with -DKV_BUILD_GUI=OFF and no Qt, and without KV_WINDOWS_LIBS for a kvw without xlsx. tools/windows-qt.sh builds Qt with this file too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KV_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KV_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns falsely about overlapping copies inside std::string's operator+ at -O2
# (GCC bug 105651); our own code is not concerned.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# The Qt for Windows of tools/windows-qt.sh: found as a package of the target, its tools (moc,
# rcc, uic) taken from the host's Qt of the same version.
if(KV_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KV_WINDOWS_QT})
    set(QT_HOST_PATH /usr CACHE PATH "")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()

# try_compile reads this file again in the same process, and what it sets in the environment
# stays: the folders must reach it too, or its read points pkg-config away from them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KV_WINDOWS_QT KV_WINDOWS_LIBS)

# pkg-config finds the target's libraries only, never the build machine's: MinGW's own and
# those of tools/windows-libs.sh (kvw's xlsx libraries, static) when KV_WINDOWS_LIBS names them.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KV_MINGW_PREFIX}/lib/pkgconfig)
if(KV_WINDOWS_LIBS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KV_WINDOWS_LIBS})
    set(ENV{PKG_CONFIG_LIBDIR} ${KV_WINDOWS_LIBS}/lib/pkgconfig:/usr/${KV_MINGW_PREFIX}/lib/pkgconfig)
endif()

# CTest runs the programs under Wine when it is there.
find_program(KV_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KV_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE64})
endif()

# CLI11 and nlohmann-json are header-only: Debian's copies serve the Windows build too.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/cross CACHE PATH "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross CACHE PATH "")
