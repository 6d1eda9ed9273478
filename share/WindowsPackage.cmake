# The Windows setup program (NSIS, which Debian's makensis builds from Linux) and a portable
# zip of the same folder: the programs with the DLLs and plugins beside them, the licences, the
# README. The setup program's script is our own, share/windows/NSIS.template.in: it installs
# for all users or for one, puts kvw on the PATH, registers Add/Remove Programs, the Start menu
# and "Open with" for .dat, and its uninstaller takes all of that back.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
# The folder, the Start-menu folder and the Add/Remove Programs entry, without the version:
# a new version takes the old one's place.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Kv Weapon Editor")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Kv Weapon Editor")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_DISPLAY_NAME "Kv Weapon Editor")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)

# VIProductVersion wants four numbers.
set(kv_version4 ${PROJECT_VERSION})
string(REPLACE "." ";" kv_parts "${PROJECT_VERSION}")
list(LENGTH kv_parts kv_count)
while(kv_count LESS 4)
    string(APPEND kv_version4 ".0")
    math(EXPR kv_count "${kv_count} + 1")
endwhile()
# A 64-bit setup program, so that a 64-bit Wine runs it as Windows does; the helper that
# changes the PATH (winsetup/) goes into it and into its uninstaller.
# (NSIS's backquotes: CPack does not keep double quotes in these.)
string(JOIN "\n" CPACK_NSIS_DEFINES
    "Target amd64-unicode"
    "!define KV_VERSION4 `${kv_version4}`"
    "!define KV_COPYRIGHT `${KV_COPYRIGHT}`"
    "!define KV_ICON `${PROJECT_SOURCE_DIR}/share/icons/windows/org.kvweapon.VoVodariZo.ico`"
    "!define KV_WELCOME `${PROJECT_SOURCE_DIR}/share/icons/windows/setup-welcome.bmp`"
    "!define KV_SETUP_PATH `${PROJECT_BINARY_DIR}/bin/setup-path.exe`")
