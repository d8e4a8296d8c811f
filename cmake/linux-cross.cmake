# Shared by the Linux cross toolchain files: Debian's g++-<triple> cross
# compiler, and its qemu-user emulator to run the tests. The including file
# sets PICKONE_TRIPLE, CMAKE_SYSTEM_PROCESSOR and PICKONE_QEMU_NAME.
#
# The emulator must be qemu-user's dynamic one, not qemu-user-static: the
# guest's clock calls go through the emulator's own C library, where the
# tests' frozen clock (libfaketime) is preloaded. -U LD_PRELOAD keeps that
# host library from the guest's loader, which would complain that it cannot
# load it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${PICKONE_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PICKONE_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${PICKONE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(PICKONE_QEMU ${PICKONE_QEMU_NAME})
if(PICKONE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PICKONE_QEMU} ${PICKONE_QEMU_CPU} -L /usr/${PICKONE_TRIPLE} -U LD_PRELOAD)
endif()
