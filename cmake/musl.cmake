# The release build: one static executable against musl, with no program
# interpreter and no library to load, because pickone's start-up is its
# speed. Included as it is, it builds for x86_64:
#
#   cmake --preset release && cmake --build --preset release
#
# cmake/musl-<machine>.cmake set PICKONE_MUSL_MACHINE and include this file
# for the other machines (aarch64, s390x, i686, armhf, ppc64le), with Debian's
# g++-<triple> cross compiler and musl-dev:<arch>.
#
# pickone needs only the C library: its sources include C headers alone, so
# they compile against musl's headers with no C++ library in front of them,
# and link with musl's start files, libc.a and libgcc alone.
if(NOT PICKONE_MUSL_MACHINE)
  set(PICKONE_MUSL_MACHINE x86_64)
endif()
# machine: processor, GNU triple, musl's triple, qemu-user's name.
set(pickone_musl_x86_64 x86_64 x86_64-linux-gnu x86_64-linux-musl qemu-x86_64)
set(pickone_musl_aarch64 aarch64 aarch64-linux-gnu aarch64-linux-musl qemu-aarch64)
set(pickone_musl_s390x s390x s390x-linux-gnu s390x-linux-musl qemu-s390x)
set(pickone_musl_i686 i686 i686-linux-gnu i386-linux-musl qemu-i386)
set(pickone_musl_armhf armv7l arm-linux-gnueabihf arm-linux-musleabihf qemu-arm)
set(pickone_musl_ppc64le ppc64le powerpc64le-linux-gnu powerpc64le-linux-musl qemu-ppc64le)
if(NOT DEFINED pickone_musl_${PICKONE_MUSL_MACHINE})
  message(FATAL_ERROR "PICKONE_MUSL_MACHINE: no machine ${PICKONE_MUSL_MACHINE}")
endif()
list(GET pickone_musl_${PICKONE_MUSL_MACHINE} 0 CMAKE_SYSTEM_PROCESSOR)
list(GET pickone_musl_${PICKONE_MUSL_MACHINE} 1 gnu_triple)
list(GET pickone_musl_${PICKONE_MUSL_MACHINE} 2 musl_triple)
list(GET pickone_musl_${PICKONE_MUSL_MACHINE} 3 qemu_name)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${gnu_triple}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

set(musl_lib /usr/lib/${musl_triple})
if(NOT EXISTS ${musl_lib}/libc.a OR NOT EXISTS /usr/include/${musl_triple}/stdio.h)
  message(FATAL_ERROR "musl for ${PICKONE_MUSL_MACHINE} not found: install musl-dev (musl-dev:<arch> for another machine)")
endif()
# musl's headers in place of glibc's, and the compiler's own freestanding
# ones (stdint.h, stddef.h, the vector intrinsics); none of libstdc++'s.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include OUTPUT_VARIABLE gcc_include
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem /usr/include/${musl_triple} -isystem ${gcc_include}")
# A build ID, as the system compiler gives its own executables: debuggers and
# rpm find the binary's symbols by it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--build-id")
# The compiler's static start and end files and its libgcc (and libgcc_eh,
# where the machine has one) around musl's; no C++ runtime.
foreach(file crtbeginT.o crtend.o libgcc.a libgcc_eh.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file} OUTPUT_VARIABLE gcc_file
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(gcc_${file} "")
  if(IS_ABSOLUTE "${gcc_file}")
    set(gcc_${file} ${gcc_file})
  endif()
endforeach()
set(CMAKE_CXX_LINK_EXECUTABLE
    "${gnu_triple}-gcc -nostdlib <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> ${musl_lib}/crt1.o ${musl_lib}/crti.o \
${gcc_crtbeginT.o} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -Wl,--start-group ${musl_lib}/libc.a ${gcc_libgcc.a} \
${gcc_libgcc_eh.a} -Wl,--end-group ${gcc_crtend.o} ${musl_lib}/crtn.o")

# Debian has no C++ runtime for musl, so GoogleTest cannot be built here:
# the unit tests run on the glibc builds, and this one end to end.
set(PICKONE_UNIT_TESTS OFF CACHE BOOL "Build the unit tests (GoogleTest)")

# A static binary takes no preloaded library; under qemu-user the clock
# calls go through the emulator's own C library, where the tests' frozen
# clock (libfaketime) is preloaded. i686 runs on a Pentium II: its baseline
# has no SSE2, and neither may the binary.
find_program(PICKONE_QEMU ${qemu_name})
if(PICKONE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PICKONE_QEMU})
  if(PICKONE_MUSL_MACHINE STREQUAL i686)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu pentium2)
  endif()
endif()
