# Installation, as the Debian package (debian/) and `cmake --install` lay it
# out: both programs in one folder, as each starts its partner from beside
# itself; the desktop's launcher, the man pages, the desktop entry, the icon
# and the AppStream metainfo.
include(GNUInstallDirs)

install(TARGETS zelplay zelpick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The console host in a private folder; the programs find it relative to
# their own (the build compiles that relative path in).
install(TARGETS zelconsole RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zelplay)
install(TARGETS zel_sdl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zelplay)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop's launcher starts the menu in the game's own folder. It stands
# beside the console host and finds the menu relative to itself, in the
# build tree as where it is installed.
set(ZEL_LAUNCHER_DIR ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zelplay)
file(RELATIVE_PATH ZEL_PROGRAMS_FROM_LAUNCHER ${ZEL_LAUNCHER_DIR} ${CMAKE_INSTALL_FULL_BINDIR})
set(ZEL_LAUNCHER_BUILD_DIR ${ZEL_HOST_BUILD_DIR})
configure_file(packaging/zelplay-launcher.in ${ZEL_LAUNCHER_BUILD_DIR}/zelplay-launcher @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)
install(PROGRAMS ${ZEL_LAUNCHER_BUILD_DIR}/zelplay-launcher DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zelplay)

set(ZEL_LAUNCHER ${ZEL_LAUNCHER_DIR}/zelplay-launcher)
configure_file(packaging/zelplay.desktop.in ${CMAKE_BINARY_DIR}/packaging/zelplay.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zelplay.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/zelplay.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME invalid.zelplay.zelplay.metainfo.xml)
install(FILES docs/man/zelpick.6 docs/man/zelplay.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon, drawn for the game: PNGs of each size and the SVG.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/hicolor)
  install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/zelplay.svg)
  install(FILES packaging/icons/zelplay.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The two programs and what they need to run, without the tests and
# benchmarks (make play).
add_custom_target(zel_programs)
add_dependencies(zel_programs zelpick zelplay)
if(TARGET zelconsole)
  add_dependencies(zel_programs zelconsole)
endif()
