// Running a program, as system() does and the DOS tests' helper does.
#ifndef PICKONE_DOS_EXEC_H
#define PICKONE_DOS_EXEC_H

#include <stdint.h>

// Loads and runs program (a path) with tail (its length byte, then its
// characters and a CR) and the environment at segment environment (0: the
// program's own); its exit code, or -1 when it cannot be run. Both streams
// are flushed first.
extern "C" int dos_exec(const char* program, const char* tail, uint16_t environment);

#endif
