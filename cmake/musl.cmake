# The release build: one static executable against musl (Debian's
# musl-tools), with no program interpreter and no library to load, because
# pickone's start-up is its speed.
#
#   cmake --preset release && cmake --build --preset release
#
# pickone needs only the C library: its sources include C headers alone, so
# they compile against musl's headers with no C++ library in front of them,
# and link with musl's own C driver.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER g++)

find_path(PICKONE_MUSL_INCLUDE stdio.h PATHS /usr/include/x86_64-linux-musl /usr/local/musl/include NO_DEFAULT_PATH)
find_program(PICKONE_MUSL_GCC musl-gcc)
if(NOT PICKONE_MUSL_INCLUDE OR NOT PICKONE_MUSL_GCC)
  message(FATAL_ERROR "musl's headers or musl-gcc not found: install musl-tools")
endif()
# musl's headers in place of glibc's, and the compiler's own freestanding
# ones (stdint.h, stddef.h, the vector intrinsics); none of libstdc++'s.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include OUTPUT_VARIABLE gcc_include
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem ${PICKONE_MUSL_INCLUDE} -isystem ${gcc_include}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CXX_LINK_EXECUTABLE
    "${PICKONE_MUSL_GCC} <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

# Debian has no C++ runtime for musl, so GoogleTest cannot be built here:
# the unit tests run on the glibc builds, and this one end to end.
set(PICKONE_UNIT_TESTS OFF CACHE BOOL "Build the unit tests (GoogleTest)")

# A static binary takes no preloaded library; under qemu-user the clock
# calls go through the emulator's own C library, where the tests' frozen
# clock (libfaketime) is preloaded.
find_program(PICKONE_QEMU qemu-x86_64)
if(PICKONE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PICKONE_QEMU})
endif()
