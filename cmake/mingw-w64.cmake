# Cross-builds a native, self-contained pickone.exe with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix, or g++-mingw-w64-i686-posix for 32-bit
# Windows), and runs its tests under wine (wine64, or wine32 for i686):
#
#   cmake -B build/windows --toolchain cmake/mingw-w64.cmake
#   cmake -B build/windows-i686 --toolchain cmake/mingw-w64.cmake -DPICKONE_MACHINE=i686
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PICKONE_MACHINE)
if(NOT PICKONE_MACHINE)
  set(PICKONE_MACHINE x86_64)
endif()
if(PICKONE_MACHINE STREQUAL x86_64)
  set(wine_names wine64 wine)
elseif(PICKONE_MACHINE STREQUAL i686)
  set(wine_names wine)
else()
  message(FATAL_ERROR "PICKONE_MACHINE: x86_64 or i686 for Windows, not ${PICKONE_MACHINE}")
endif()
set(mingw ${PICKONE_MACHINE}-w64-mingw32)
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
  # Wine's errors, and nothing else, reach the test's output.
  set(CMAKE_CROSSCOMPILING_EMULATOR env;WINEPREFIX=${PICKONE_WINE_PREFIX};WINEDEBUG=-all,err+all;timeout;120;${PICKONE_WINE})
endif()
