# Cross-builds pickone for s390x Linux with Debian's g++-s390x-linux-gnu, and runs
# its tests under qemu-user's qemu-s390x:
#
#   cmake -B build/s390x --toolchain cmake/s390x-linux-gnu.cmake
#   cmake --build build/s390x && ctest --test-dir build/s390x
set(PICKONE_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(PICKONE_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
