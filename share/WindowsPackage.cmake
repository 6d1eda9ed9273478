# The Windows setup program (NSIS, which Debian's makensis builds from Linux) and a portable
# zip of the same folder: the three programs with the DLLs and plugins beside them, the
# licence, a Start-menu entry for each window and an uninstaller.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Kv Weapon Editor")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_NSIS_PACKAGE_NAME "Kv Weapon Editor ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Kv Weapon Editor")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A second install into the same folder removes the first one's files first.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\VoVodariZo.exe")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
# Start-menu entries: program, then the name its Linux desktop entry gives it.
set(CPACK_PACKAGE_EXECUTABLES VoVodariZo "Kv Weapon Editor" KvWeaponTable "Kv Weapon Table")
# A 64-bit setup program, so that a 64-bit Wine runs it as Windows does.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
