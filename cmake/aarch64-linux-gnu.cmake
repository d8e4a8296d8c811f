# Cross-builds pickone for aarch64 Linux with Debian's g++-aarch64-linux-gnu, and runs
# its tests under qemu-user's qemu-aarch64:
#
#   cmake -B build/aarch64 --toolchain cmake/aarch64-linux-gnu.cmake
#   cmake --build build/aarch64 && ctest --test-dir build/aarch64
set(PICKONE_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PICKONE_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
