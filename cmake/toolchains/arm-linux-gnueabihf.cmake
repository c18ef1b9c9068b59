# Cross build for a 32-bit phone processor (armhf: ARMv7 with hardware floats, as Android's armeabi-v7a) with
# Debian's cross toolchain (crossbuild-essential-armhf) and the armhf packages installed side by side with the
# machine's own (multiarch); programs the build runs and the tests go through qemu-user. Tried by hand, not in
# any script (see "A phone's processor" in the README).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# Headers are shared between the architectures (/usr/include); libraries and their CMake and pkg-config
# files come from the armhf folders only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# qemu-arm finds the armhf loader and libraries where multiarch puts them (/lib/ld-linux-armhf.so.3,
# /usr/lib/arm-linux-gnueabihf).
find_program(LONGSHOT_QEMU_ARM NAMES qemu-arm-static qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${LONGSHOT_QEMU_ARM}" CACHE STRING
    "runs the armhf programs of the build and the tests")
