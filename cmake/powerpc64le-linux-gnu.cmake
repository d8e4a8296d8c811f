# Cross-builds pickone for little-endian 64-bit POWER Linux (ppc64el) with
# Debian's g++-powerpc64le-linux-gnu, and runs its tests under qemu-user's
# qemu-ppc64le:
#
#   cmake -B build/ppc64le --toolchain cmake/powerpc64le-linux-gnu.cmake
#   cmake --build build/ppc64le && ctest --test-dir build/ppc64le
set(PICKONE_TRIPLE powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(PICKONE_QEMU_NAME qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
