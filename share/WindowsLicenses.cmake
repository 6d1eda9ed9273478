# The licences folder of the Windows setup program and zip: the licence of every component
# shipped, as Debian's copyright file of the source package it was built from or linked with,
# the full texts those files refer to (Debian keeps them in /usr/share/common-licenses, which
# Windows has not), and a README that names each component with its source package's version.
# include()d by share/CMakeLists.txt in a Windows build.

set(KV_LICENSE_DIR licenses)
set(kv_license_rows)
set(kv_license_files)

# Source package and version of an installed Debian package.
function(kv_debian_source package result)
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
                    OUTPUT_VARIABLE source RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR source STREQUAL "")
        set(source "${package} (version unknown: no dpkg)")
    endif()
    set(${result} "${source}" PARENT_SCOPE)
endfunction()

# One component: its name, what of it is shipped, its Debian source and version, its licence
# in short, the copyright file to install and the name to install it under.
function(kv_license name shipped source licence file as)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "no licence file ${file} for ${name}")
    endif()
    install(FILES "${file}" DESTINATION ${KV_LICENSE_DIR} RENAME ${as})
    set(kv_license_files ${kv_license_files} "${file}" PARENT_SCOPE)
    set(kv_license_rows "${kv_license_rows}\n${name}\n  ${shipped}\n  Debian source package: ${source}\n  Licence: ${licence}\n  Text: ${as}\n" PARENT_SCOPE)
endfunction()

# Sources and versions the cross-built folders recorded when they were built.
function(kv_recorded_source file package result)
    file(STRINGS "${file}" lines REGEX "^${package} ")
    list(GET lines 0 line)
    set(${result} "${line}" PARENT_SCOPE)
endfunction()

kv_license("Kv Weapon Editor" "VoVodariZo.exe, KvWeaponTable.exe and kvw.exe"
    "this project's own" "GPL-3.0-or-later" ${PROJECT_SOURCE_DIR}/LICENSE kv-weapon-editor.txt)

if(KV_BUILD_GUI)
    set(qt_licenses ${KV_WINDOWS_QT}/licenses)
    if(NOT EXISTS ${qt_licenses}/copyright)
        message(FATAL_ERROR "No licences beside this Qt (${qt_licenses}): the packages need "
                            "the Qt of tools/windows-qt.sh, named by KV_WINDOWS_QT.")
    endif()
    file(STRINGS ${qt_licenses}/source.txt qt_source)
    kv_license("Qt 6 (Core, Gui, Widgets)"
        "Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in bin\\platforms, bin\\styles and bin\\imageformats"
        "${qt_source}" "LGPL-3 (or GPL-2 or GPL-3), see the file for its parts"
        ${qt_licenses}/copyright qt6-base.txt)
    kv_license("Libraries Qt compiled into those DLLs from its own copies"
        "zlib, PCRE2, double-conversion, FreeType, HarfBuzz, libpng, libjpeg-turbo, md4c and others, as listed in the file"
        "${qt_source} (its src/3rdparty folder)" "each its own, as listed in the file"
        ${qt_licenses}/bundled.txt qt6-base-bundled.txt)
endif()

# The compiler's runtime: DLLs beside the windows, linked into kvw.exe.
kv_debian_source(gcc-mingw-w64-x86-64-posix-runtime gcc_source)
kv_license("GCC's runtime libraries (libstdc++, libgcc)"
    "libstdc++-6.dll and libgcc_s_seh-1.dll; linked into kvw.exe"
    "${gcc_source}" "GPL-3+ with the GCC Runtime Library Exception"
    /usr/share/doc/gcc-mingw-w64-base/copyright gcc-mingw-w64.txt)
kv_debian_source(mingw-w64-x86-64-dev mingw_source)
kv_license("MinGW-w64 runtime (winpthreads, the programs' start-up code)"
    "libwinpthread-1.dll; linked into every program"
    "${mingw_source}" "ZPL-2.1; winpthreads: MIT and BSD-3-clause"
    /usr/share/doc/mingw-w64-x86-64-dev/copyright mingw-w64.txt)

# Compiled into kvw.exe.
kv_debian_source(libcli11-dev cli11_source)
kv_license("CLI11" "compiled into kvw.exe" "${cli11_source}" "BSD-3-clause"
    /usr/share/doc/libcli11-dev/copyright cli11.txt)
kv_debian_source(nlohmann-json3-dev json_source)
kv_license("JSON for Modern C++ (nlohmann-json)" "compiled into kvw.exe" "${json_source}"
    "MIT (Expat)" /usr/share/doc/nlohmann-json3-dev/copyright nlohmann-json3.txt)
if(KV_XLSX)
    set(libs_licenses ${KV_WINDOWS_LIBS}/licenses)
    if(NOT EXISTS ${libs_licenses}/sources.txt)
        message(FATAL_ERROR "No licences beside kvw's xlsx libraries (${libs_licenses}): the "
                            "packages need those of tools/windows-libs.sh, named by KV_WINDOWS_LIBS.")
    endif()
    foreach(entry
            "libxlsxwriter|libxlsxwriter, with its minizip, md5 and tmpfileplus|BSD-2-Clause; minizip: Zlib; md5: public domain; tmpfileplus: MPL-2.0"
            "libzip|libzip|BSD-3-clause"
            "pugixml|pugixml|MIT (Expat)"
            "expat|Expat|MIT"
            "zlib|zlib|Zlib")
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 package)
        list(GET parts 1 name)
        list(GET parts 2 licence)
        kv_recorded_source(${libs_licenses}/sources.txt ${package} source)
        kv_license("${name}" "compiled into kvw.exe (xlsx tables)" "${source}" "${licence}"
            ${libs_licenses}/${package}.copyright ${package}.txt)
    endforeach()
endif()

# The full texts the copyright files refer to.
set(common_licenses)
foreach(file IN LISTS kv_license_files)
    file(STRINGS "${file}" references REGEX "/usr/share/common-licenses/")
    foreach(reference IN LISTS references)
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" paths
               "${reference}")
        list(APPEND common_licenses ${paths})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES common_licenses)
list(SORT common_licenses)
set(common_names)
foreach(path IN LISTS common_licenses)
    if(EXISTS ${path})
        # GPL and LGPL are links to the current version's text.
        get_filename_component(name ${path} NAME)
        get_filename_component(text ${path} REALPATH)
        install(FILES ${text} DESTINATION ${KV_LICENSE_DIR}/common-licenses RENAME ${name}.txt)
        list(APPEND common_names ${name})
    endif()
endforeach()
list(JOIN common_names ", " common_names)

set(KV_LICENSE_ROWS "${kv_license_rows}")
set(KV_COMMON_LICENSES "${common_names}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/licenses-README.txt.in
               ${CMAKE_CURRENT_BINARY_DIR}/licenses-README.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licenses-README.txt DESTINATION ${KV_LICENSE_DIR}
        RENAME README.txt)
