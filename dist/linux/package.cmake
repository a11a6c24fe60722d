# package.cmake - the Debian package of an install with the prefix /usr (scripts/deb.sh): CPack's
# DEB generator with the dependencies read from the shared libraries the files use.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yukiwari)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT "The yukiwari developers <yukiwari@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless scripted slideshow screen saver")
set(CPACK_PACKAGE_DESCRIPTION
    "A screen saver that plays an endless slideshow of winter's end: full-screen
pictures joined by blinds and dissolves, and scenes in which characters fade
in over a background, are replaced one by one and fade out. A small
interpreter runs the show script built into the program; a software
compositor draws it at 60 frames a second.

It runs on its own (yukiwari /s), as a hack of XScreenSaver's daemon
(yukiwari --xscreensaver-setup adds it to the user's list), and has a
settings dialog. The package also holds yukiwari-asm and yukiwari-pack,
which build show scripts and pictures for it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialog draws its Japanese labels with one of these fonts; the daemon is optional.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-vlgothic")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Only what the install rules name: no test or benchmark programs.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
