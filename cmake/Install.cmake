# `cmake --install build --prefix DIR`: the game in DIR/bin, everything it reads in DIR/share/longshot (where the
# installed binary looks beside itself), and a desktop entry with its icon.
include(GNUInstallDirs)
install(TARGETS longshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed binary carries no symbols (the build tree's keeps them for debugging): about 3 MB, not 96.
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/longshot\"
                                RESULT_VARIABLE stripped)
                if(NOT stripped EQUAL 0)
                  message(FATAL_ERROR \"cannot strip the installed longshot\")
                endif()")
endif()
# assets/ holds the build's fonts and sounds as well (see LongshotAssets.cmake), so one copy is complete. The sounds
# ship as their Ogg Vorbis twins only; the WAVs they were encoded from stay in the build.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/longshot
        PATTERN "*.md" EXCLUDE PATTERN "*.wav" EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/desktop/longshot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/desktop/longshot.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
