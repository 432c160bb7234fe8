# Installation and the Debian package. Both programs go into one folder, as
# each starts its partner from beside itself.
include(GNUInstallDirs)

install(TARGETS zelplay zelpick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The console host in a private folder; the programs find it relative to
# their own (the build compiles that relative path in).
install(TARGETS zelconsole RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zelplay)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The desktop's launcher: the menu in a window, in the user's home folder.
install(FILES packaging/zelplay.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelplay)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard drill game for two-digit addition and subtraction")
set(CPACK_PACKAGE_DESCRIPTION
    "A pupil climbs a ten-rung ladder one correct answer at a time, on an emulated 40 x 25 colour text console with a loudspeaker, in a terminal or a window.")
set(CPACK_PACKAGE_CONTACT "zelplay developers <zelplay@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies (ncurses, SDL2) are read off the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The console fonts the window draws with; a terminal needs none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS console-setup-linux)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
