# Cross build for a phone's processor (arm64) with Debian's cross toolchain (crossbuild-essential-arm64)
# and the arm64 packages installed side by side with the machine's own (multiarch). Programs the build runs
# (the sound synthesiser, gtest's test discovery) and the tests run through qemu-user. scripts/check-arm64
# installs all of it and uses this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers are shared between the architectures (/usr/include); libraries and their CMake and pkg-config
# files come from the arm64 folders only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# qemu-aarch64 finds the arm64 loader and libraries where multiarch puts them (/lib/ld-linux-aarch64.so.1,
# /usr/lib/aarch64-linux-gnu).
find_program(LONGSHOT_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${LONGSHOT_QEMU_AARCH64}" CACHE STRING
    "runs the arm64 programs of the build and the tests")
