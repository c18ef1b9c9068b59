# What the cross toolchain files share: Debian's cross compilers for LONGSHOT_TRIPLE, the libraries of that
# architecture installed side by side with the machine's own (multiarch), and qemu-user (LONGSHOT_QEMU) to run the
# programs the build makes and the tests. The including file sets the three LONGSHOT_ variables.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${LONGSHOT_PROCESSOR})
set(CMAKE_C_COMPILER ${LONGSHOT_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LONGSHOT_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LONGSHOT_TRIPLE})

# Headers are shared between the architectures (/usr/include); libraries and their CMake and pkg-config
# files come from the target architecture's folders only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${LONGSHOT_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# qemu-user finds the target's loader and libraries where multiarch puts them (/lib, /usr/lib/${LONGSHOT_TRIPLE}).
find_program(LONGSHOT_QEMU_PROGRAM NAMES ${LONGSHOT_QEMU}-static ${LONGSHOT_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${LONGSHOT_QEMU_PROGRAM}" CACHE STRING "runs the cross-built programs of the build and the tests")
