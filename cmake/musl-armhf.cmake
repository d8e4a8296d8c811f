# The static release build for armhf against musl: see musl.cmake.
#
#   cmake -B build/musl-armhf --toolchain cmake/musl-armhf.cmake
set(PICKONE_MUSL_MACHINE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
