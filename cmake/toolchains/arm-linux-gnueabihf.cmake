# Cross build for a 32-bit phone processor (armhf: ARMv7 with hardware floats, as Android's armeabi-v7a) with
# Debian's cross toolchain (crossbuild-essential-armhf), the armhf packages and qemu-arm. Tried by hand, not in any
# script (see "A phone's processor" in the README).
set(LONGSHOT_TRIPLE arm-linux-gnueabihf)
set(LONGSHOT_PROCESSOR arm)
set(LONGSHOT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
