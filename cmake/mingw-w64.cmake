# Cross-builds a native, self-contained pickone.exe with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix), and runs its tests under wine.
#
#   cmake -B build/windows --toolchain cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into the .exe: it needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every wine call is bounded, so that a wine that hangs fails its test, not
# CI, and runs in the build's own prefix, which the tests' fixture creates
# and serves (tests/wine-server.sh); ~/.wine is never touched.
find_program(WINE64 NAMES wine64 wine PATHS /usr/lib/wine)
if(WINE64)
  set(PICKONE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  # Wine's errors, and nothing else, reach the test's output.
  set(CMAKE_CROSSCOMPILING_EMULATOR env;WINEPREFIX=${PICKONE_WINE_PREFIX};WINEDEBUG=-all,err+all;timeout;120;${WINE64})
endif()
