// Running a program, as system() does and the DOS tests' helper does.
#ifndef PICKONE_DOS_EXEC_H
#define PICKONE_DOS_EXEC_H

// Loads and runs program (a path) with tail (its length byte, then its
// characters and a CR) and the program's own environment; its exit code,
// or -1 when it cannot be run. Both streams are flushed first.
extern "C" int dos_exec(const char* program, const char* tail);

#endif
