# The Debian package: `cpack -G DEB` in the build folder (tools/package.sh does it all); in a
# Windows build, the setup program and the zip of share/WindowsPackage.cmake instead.
set(CPACK_PACKAGE_NAME kv-weapon-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kv Weapon Editor maintainers")
set(CPACK_PACKAGE_CONTACT "Kv Weapon Editor maintainers <maintainers@users.noreply.c-seed-49fec9be.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for a game's weapon configuration file")
set(CPACK_PACKAGE_DESCRIPTION
    "Kv Weapon Editor opens weapon.dat, the plain-text weapon table of a game,\n\
lists its weapon and gun-aiming entries and edits their fields on labelled\n\
pages. A second window shows every entry in one sortable table and compares it\n\
with another version of the file. Lines that are not changed are written back\n\
byte for byte, and a save replaces the file only once the new one is complete.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
    include(CPack)
    return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants a copyright file and a compressed changelog in the package's doc folder. The
# changelog's entry is for this version and release; the copyright file names the licence,
# whose text Debian keeps in /usr/share/common-licenses.
set(KV_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(KV_CHANGELOG_TEXT ${CMAKE_BINARY_DIR}/share/changelog.Debian)
configure_file(${PROJECT_SOURCE_DIR}/share/debian/changelog.in ${KV_CHANGELOG_TEXT} @ONLY)
if(KV_GZIP)
    set(KV_CHANGELOG ${KV_CHANGELOG_TEXT}.gz)
    add_custom_command(OUTPUT ${KV_CHANGELOG}
        COMMAND ${KV_GZIP} -9 -n -c ${KV_CHANGELOG_TEXT} > ${KV_CHANGELOG}
        DEPENDS ${KV_CHANGELOG_TEXT} VERBATIM)
    add_custom_target(package_changelog ALL DEPENDS ${KV_CHANGELOG})
    install(FILES ${KV_CHANGELOG} DESTINATION ${KV_PACKAGE_DOC_DIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/share/debian/copyright DESTINATION ${KV_PACKAGE_DOC_DIR})

include(CPack)
