# Helpers shared by every module's CMakeLists.

function(longshot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()

# longshot_library(NAME [DEPS lib...]): a static library of every .cpp/.h in the calling folder.
function(longshot_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  longshot_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LONGSHOT_LIBS ${name})
endfunction()
