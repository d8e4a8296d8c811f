# Cross-builds pickone for i686 Linux with Debian's g++-i686-linux-gnu, and runs
# its tests under qemu-user's qemu-i386:
#
#   cmake -B build/i686 --toolchain cmake/i686-linux-gnu.cmake
#   cmake --build build/i686 && ctest --test-dir build/i686
set(PICKONE_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PICKONE_QEMU_NAME qemu-i386)
# The tests run on a processor without SSE2 (a Pentium II), as the binary
# must: i686 has no SSE2 in its baseline.
set(PICKONE_QEMU_CPU -cpu;pentium2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
