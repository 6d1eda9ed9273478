# The host's copy is the one Debian ships; whichever version a build asks for, it is that one.
set(PACKAGE_VERSION_COMPATIBLE TRUE)
set(PACKAGE_VERSION_EXACT FALSE)
