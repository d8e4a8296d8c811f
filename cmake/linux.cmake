# Builds pickone for one Linux machine of packaging/machines, with Debian's
# g++-<gnu triple>, against musl (the static release executable) or glibc
# (the cross build that runs the unit tests too), and runs its tests under
# the machine's qemu-user on its oldest processor:
#
#   cmake -B build/musl-aarch64 --toolchain cmake/linux.cmake -DPICKONE_MACHINE=aarch64
#   cmake -B build/aarch64 --toolchain cmake/linux.cmake -DPICKONE_MACHINE=aarch64 -DPICKONE_LIBC=glibc
#
# The release needs musl-dev (musl-dev:<debian> for another machine); the
# glibc build the cross compiler alone.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PICKONE_MACHINE PICKONE_LIBC)
if(NOT PICKONE_MACHINE)
  # The table's first row.
  execute_process(COMMAND awk -f ${CMAKE_CURRENT_LIST_DIR}/../lib/machine-table.awk -v columns=machine
                          ${CMAKE_CURRENT_LIST_DIR}/../packaging/machines
                  OUTPUT_VARIABLE PICKONE_MACHINE OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "\n.*" "" PICKONE_MACHINE "${PICKONE_MACHINE}")
endif()
if(NOT PICKONE_LIBC)
  set(PICKONE_LIBC musl)
endif()

# The machine's row: the columns the build reads.
include(${CMAKE_CURRENT_LIST_DIR}/machine-row.cmake)
machine_row(machines ${PICKONE_MACHINE} CMAKE_SYSTEM_PROCESSOR=processor gnu_triple=gnu musl_triple=musl
  qemu_name=qemu cpu_models=cpus cpu_flags=flags)
string(REPLACE "," ";" cpu_models "${cpu_models}")
list(GET cpu_models 0 oldest_cpu)
if(cpu_flags STREQUAL "-")
  set(cpu_flags "")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${gnu_triple}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_CXX_FLAGS_INIT "${cpu_flags}")
# A build ID, as the system compiler gives its own executables: debuggers and
# rpm find the binary's symbols by it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--build-id")

find_program(PICKONE_QEMU ${qemu_name})

if(PICKONE_LIBC STREQUAL glibc)
  set(CMAKE_FIND_ROOT_PATH /usr/${gnu_triple})
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # Debian's glibc for the machine is built for Debian's baseline, which may
  # be newer than the row's oldest processor: qemu's own model runs it. The
  # emulator must be qemu-user's dynamic one: the guest's clock calls go
  # through its C library, where the tests' frozen clock (libfaketime) is
  # preloaded, and -U LD_PRELOAD keeps that host library from the guest's
  # loader.
  if(PICKONE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PICKONE_QEMU} -L /usr/${gnu_triple} -U LD_PRELOAD)
  endif()
  return()
elseif(NOT PICKONE_LIBC STREQUAL musl)
  message(FATAL_ERROR "PICKONE_LIBC: musl or glibc, not ${PICKONE_LIBC}")
endif()

# The release: one static executable against musl, with no program
# interpreter and no library to load, because pickone's start-up is its
# speed. pickone needs only the C library: its sources include C headers
# alone, so they compile against musl's headers with no C++ library in front
# of them, and link with musl's start files, libc.a and libgcc alone.
set(musl_lib /usr/lib/${musl_triple})
if(NOT EXISTS ${musl_lib}/libc.a OR NOT EXISTS /usr/include/${musl_triple}/stdio.h)
  message(FATAL_ERROR "musl for ${PICKONE_MACHINE} not found: install musl-dev (musl-dev:<debian> for another machine)")
endif()
# musl's headers in place of glibc's, and the compiler's own freestanding
# ones (stdint.h, stddef.h, the vector intrinsics); none of libstdc++'s.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include OUTPUT_VARIABLE gcc_include
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(APPEND CMAKE_CXX_FLAGS_INIT " -nostdinc -isystem /usr/include/${musl_triple} -isystem ${gcc_include}")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -static")
# The compiler's static start and end files and its libgcc (and libgcc_eh,
# where the machine has one) around musl's; no C++ runtime.
foreach(file crtbeginT.o crtend.o libgcc.a libgcc_eh.a)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${cpu_flags} -print-file-name=${file} OUTPUT_VARIABLE gcc_file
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
# clock (libfaketime) is preloaded. The tests run on the oldest processor
# the machine claims.
if(PICKONE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PICKONE_QEMU} -cpu ${oldest_cpu})
endif()
