# `cmake --install build --prefix DIR`: the game in DIR/bin, everything it reads in DIR/share/longshot (where the
# installed binary looks beside itself), and a desktop entry with its icon.
include(GNUInstallDirs)
install(TARGETS longshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# assets/ holds the build's fonts and sounds as well (see LongshotAssets.cmake), so one copy is complete.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/longshot
        PATTERN "*.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/desktop/longshot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/desktop/longshot.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
