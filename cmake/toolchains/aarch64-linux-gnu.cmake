# Cross build for a phone's processor (arm64, Android's arm64-v8a) with Debian's cross toolchain
# (crossbuild-essential-arm64), the arm64 packages and qemu-aarch64. scripts/check-arm64 installs all of it and
# uses this file.
set(LONGSHOT_TRIPLE aarch64-linux-gnu)
set(LONGSHOT_PROCESSOR aarch64)
set(LONGSHOT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
