# Cross-builds pickone for 32-bit ARM Linux (armhf) with Debian's
# g++-arm-linux-gnueabihf, and runs its tests under qemu-user's qemu-arm:
#
#   cmake -B build/armhf --toolchain cmake/arm-linux-gnueabihf.cmake
#   cmake --build build/armhf && ctest --test-dir build/armhf
set(PICKONE_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(PICKONE_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
