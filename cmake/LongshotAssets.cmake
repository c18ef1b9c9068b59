# The shipped files the build makes: the DejaVu fonts from the Debian package (fonts-dejavu-core) copied into
# assets/Fonts, and the synthesised sounds in assets/Sounds (tools/synth). Both folders are build products
# (not in git), so one assets folder serves the build tree, the tests, an install and an Android package.
set(LONGSHOT_FONTS_DIR ${PROJECT_SOURCE_DIR}/assets/Fonts)
set(LONGSHOT_SOUNDS_DIR ${PROJECT_SOURCE_DIR}/assets/Sounds)
set(longshot_font_outputs "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  find_file(LONGSHOT_FONT_${font} ${font} PATHS /usr/share/fonts/truetype/dejavu PATH_SUFFIXES truetype/dejavu
            NO_CACHE REQUIRED)
  add_custom_command(OUTPUT ${LONGSHOT_FONTS_DIR}/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LONGSHOT_FONTS_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LONGSHOT_FONT_${font}} ${LONGSHOT_FONTS_DIR}/${font}
    DEPENDS ${LONGSHOT_FONT_${font}}
    COMMENT "Copying ${font} into the assets")
  list(APPEND longshot_font_outputs ${LONGSHOT_FONTS_DIR}/${font})
endforeach()
add_custom_target(longshot_fonts ALL DEPENDS ${longshot_font_outputs})
