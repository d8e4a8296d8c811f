# The static release build for ppc64le against musl: see musl.cmake.
#
#   cmake -B build/musl-ppc64le --toolchain cmake/musl-ppc64le.cmake
set(PICKONE_MUSL_MACHINE ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
