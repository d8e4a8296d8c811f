# The static release build for s390x against musl: see musl.cmake.
#
#   cmake -B build/musl-s390x --toolchain cmake/musl-s390x.cmake
set(PICKONE_MUSL_MACHINE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
