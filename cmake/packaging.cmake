# Installation and the Debian package. Both programs go into one folder, as
# each starts its partner from beside itself.
include(GNUInstallDirs)

install(TARGETS zelplay zelpick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelplay)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard drill game for two-digit addition and subtraction")
set(CPACK_PACKAGE_DESCRIPTION
    "A pupil climbs a ten-rung ladder one correct answer at a time, on an emulated 40 x 25 colour text console with a loudspeaker, in a terminal.")
set(CPACK_PACKAGE_CONTACT "zelplay developers <zelplay@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies (ncurses, SDL2) are read off the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
