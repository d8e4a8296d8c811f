# Cross-builds a native, self-contained pickone.exe with mingw-w64, for a
# machine of packaging/windows-machines (the first by default), and runs its
# tests under the wine its row names:
#
#   cmake -B build/windows --toolchain cmake/mingw-w64.cmake
#   cmake -B build/windows-i686 --toolchain cmake/mingw-w64.cmake -DPICKONE_MACHINE=i686
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PICKONE_MACHINE)
set(table awk -f ${CMAKE_CURRENT_LIST_DIR}/../lib/machine-table.awk)
if(NOT PICKONE_MACHINE)
  execute_process(COMMAND ${table} -v columns=machine ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows-machines
    OUTPUT_VARIABLE PICKONE_MACHINE OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "\n.*" "" PICKONE_MACHINE "${PICKONE_MACHINE}")
endif()
# The machine's row: the columns the build reads.
include(${CMAKE_CURRENT_LIST_DIR}/machine-row.cmake)
machine_row(windows-machines ${PICKONE_MACHINE} mingw=mingw wine_names=wine PICKONE_WINE_CLOCK_CC=wine_clock)
string(REPLACE "," ";" wine_names "${wine_names}")
if(PICKONE_WINE_CLOCK_CC STREQUAL "-")
  set(PICKONE_WINE_CLOCK_CC "")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${PICKONE_MACHINE})
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into the .exe: it needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every wine call is bounded, so that a wine that hangs fails its test, not
# CI, and runs in the build's own prefix, which the tests' fixture creates
# and serves (tests/wine-server.sh); ~/.wine is never touched. Debian's
# 32-bit loader is /usr/lib/wine/wine, from wine32.
find_program(PICKONE_WINE NAMES ${wine_names} PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(PICKONE_WINE)
  set(PICKONE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  # Wine's errors, and nothing else, reach the test's output. At random,
  # wine finds the place it maps its shared user data taken, and the
  # process ends before the program starts ("c0000018"): every wine runs
  # with the address space laid out alike (setarch -R), which keeps it free.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      setarch;-R;env;WINEPREFIX=${PICKONE_WINE_PREFIX};WINEDEBUG=-all,err+all;timeout;120;${PICKONE_WINE})
endif()
