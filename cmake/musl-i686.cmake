# The static release build for i686 against musl: see musl.cmake.
#
#   cmake -B build/musl-i686 --toolchain cmake/musl-i686.cmake
set(PICKONE_MUSL_MACHINE i686)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
