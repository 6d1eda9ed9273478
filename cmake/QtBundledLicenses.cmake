# Writes the licences of the libraries a cross-built Qt compiled into its DLLs from its own
# src/3rdparty copies, with the attribution Qt's source keeps beside each copy. Debian's
# copyright file for qt6-base leaves some of them out (Debian's Qt uses the system's zlib),
# so this text goes beside it. Run as a script:
#   cmake -DKV_QT_SOURCE=qt6-base-source -DKV_QT_PREFIX=installed-qt -DKV_OUTPUT=file
#         -P QtBundledLicenses.cmake
cmake_minimum_required(VERSION 3.24)

# What this Qt was configured with, from the feature headers it installed.
file(GLOB_RECURSE headers "${KV_QT_PREFIX}/include/QtCore/*config*.h"
     "${KV_QT_PREFIX}/include/QtGui/*config*.h")
set(features)
foreach(header IN LISTS headers)
    file(STRINGS ${header} lines REGEX "^#define QT_FEATURE_[a-z0-9_]+ 1$")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^#define QT_FEATURE_([a-z0-9_]+) 1$" "\\1" feature "${line}")
        list(APPEND features ${feature})
    endforeach()
endforeach()
if(NOT features)
    message(FATAL_ERROR "no Qt feature headers in ${KV_QT_PREFIX}/include")
endif()

# src/3rdparty folder: the features that compile it in (all of them), "-" for none (always
# compiled in); "!feature" for a feature that must be off.
set(bundled
    "zlib:!system_zlib"
    "double-conversion:doubleconversion,!system_doubleconversion"
    "pcre2:regularexpression,!system_pcre2"
    "tinycbor:-"
    "easing:easingcurve"
    # QCryptographicHash's algorithms, in Core whatever is configured.
    "md4:-" "md5:-" "sha1:-" "sha3:-" "rfc6234:-" "blake2:!system_libb2"
    "freetype:freetype,!system_freetype"
    "harfbuzz-ng:harfbuzz,!system_harfbuzz"
    "libpng:png,!system_png"
    "libjpeg:jpeg,!system_jpeg"
    "md4c:textmarkdownreader,!system_textmarkdownreader"
    "icc:pdf")

set(text "The libraries this Qt compiled in from its own copies (src/3rdparty of Debian's\n")
string(APPEND text "qt6-base source), with the attribution and licence Qt's source keeps for each.\n")
foreach(entry IN LISTS bundled)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 conditions)
    set(compiled ON)
    if(NOT conditions STREQUAL "-")
        string(REPLACE "," ";" conditions "${conditions}")
        foreach(condition IN LISTS conditions)
            if(condition MATCHES "^!(.*)")
                if(CMAKE_MATCH_1 IN_LIST features)
                    set(compiled OFF)
                endif()
            elseif(NOT condition IN_LIST features)
                set(compiled OFF)
            endif()
        endforeach()
    endif()
    if(NOT compiled)
        continue()
    endif()
    set(dir ${KV_QT_SOURCE}/src/3rdparty/${folder})
    file(READ ${dir}/qt_attribution.json json)
    string(JSON type TYPE "${json}")
    if(type STREQUAL "OBJECT")
        set(json "[${json}]")
    endif()
    string(JSON count LENGTH "${json}")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(APPEND text "\n==============================================================================\n")
        foreach(key Name Version License Copyright)
            string(JSON value ERROR_VARIABLE missing GET "${json}" ${index} ${key})
            if(NOT missing)
                string(APPEND text "${key}: ${value}\n")
            endif()
        endforeach()
        string(APPEND text "Source: src/3rdparty/${folder}\n")
        # The licence is in LicenseFile, or in the list LicenseFiles; CopyrightFile holds
        # the notices where the Copyright field does not.
        set(files)
        foreach(key CopyrightFile LicenseFile)
            string(JSON name ERROR_VARIABLE missing GET "${json}" ${index} ${key})
            if(NOT missing)
                list(APPEND files ${name})
            endif()
        endforeach()
        string(JSON names ERROR_VARIABLE missing GET "${json}" ${index} LicenseFiles)
        if(NOT missing)
            string(JSON length LENGTH "${names}")
            math(EXPR end "${length} - 1")
            foreach(position RANGE ${end})
                string(JSON name GET "${names}" ${position})
                list(APPEND files ${name})
            endforeach()
        endif()
        foreach(name IN LISTS files)
            file(READ ${dir}/${name} license)
            string(APPEND text "\n${license}")
        endforeach()
    endforeach()
endforeach()
file(WRITE ${KV_OUTPUT} "${text}")
