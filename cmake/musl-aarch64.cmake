# The static release build for aarch64 against musl: see musl.cmake.
#
#   cmake -B build/musl-aarch64 --toolchain cmake/musl-aarch64.cmake
set(PICKONE_MUSL_MACHINE aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
