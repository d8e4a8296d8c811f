// The DOS layer's C library: ending the run.
#ifndef PICKONE_DOS_STDLIB_H
#define PICKONE_DOS_STDLIB_H

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

extern "C" {
// Flushes standard output and error, and ends the program with status.
[[noreturn]] void exit(int status);
}

#endif
