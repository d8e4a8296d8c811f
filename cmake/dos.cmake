# Builds pickone for DOS on a 386 or later, for a machine of
# packaging/dos-machines (the first by default), as the executable its row
# names (PICKONE.COM), with the host's g++ -m16 (real-mode code with 32-bit
# operands) and the DOS layer in src/dos in place of a C library:
#
#   cmake -B build/dos --toolchain cmake/dos.cmake && cmake --build build/dos
#
# Its tests run in DOSBox (tests/dos.sh).
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PICKONE_MACHINE)
execute_process(
  COMMAND awk -f ${CMAKE_CURRENT_LIST_DIR}/../lib/machine-table.awk -v columns=machine,executable
          ${CMAKE_CURRENT_LIST_DIR}/../packaging/dos-machines
  OUTPUT_VARIABLE rows OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE read_status)
string(REPLACE "\n" ";" rows "${rows}")
set(PICKONE_DOS_EXECUTABLE "")
foreach(row IN LISTS rows)
  string(REPLACE "\t" ";" row "${row}")
  list(GET row 0 machine)
  if(NOT PICKONE_MACHINE)
    set(PICKONE_MACHINE ${machine})
  endif()
  if(machine STREQUAL PICKONE_MACHINE)
    list(GET row 1 PICKONE_DOS_EXECUTABLE)
  endif()
endforeach()
if(NOT read_status EQUAL 0 OR NOT PICKONE_DOS_EXECUTABLE)
  message(FATAL_ERROR "PICKONE_MACHINE: no machine ${PICKONE_MACHINE} in packaging/dos-machines")
endif()
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(PICKONE_DOS ON)
set(PICKONE_UNIT_TESTS OFF CACHE BOOL "Build the unit tests (GoogleTest)")

# The compiler's own freestanding headers (stdint.h, stddef.h, stdarg.h),
# and the layer's for the C library.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include OUTPUT_VARIABLE gcc_include
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
string(CONCAT CMAKE_CXX_FLAGS_INIT
       "-m16 -march=i386 -ffreestanding -fno-pic -fno-asynchronous-unwind-tables -fno-stack-protector "
       "-fcf-protection=none -fno-threadsafe-statics -fno-tree-loop-distribute-patterns "
       "-ffunction-sections -fdata-sections -mpreferred-stack-boundary=2 "
       "-nostdinc -isystem ${source_dir}/src/dos/include -isystem ${gcc_include}")
# Size is what counts in one segment.
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-m16 -nostdlib -static -Wl,--gc-sections -Wl,--no-warn-rwx-segments -Wl,-T,${source_dir}/src/dos/com.ld")
# The list is read in blocks that fit in the one 64 KiB segment.
add_compile_definitions(PICKONE_BLOCK_SIZE=8192)
# A message names at most a command tail's 127 characters.
add_compile_definitions(PICKONE_MESSAGE_SIZE=192)
