// The DOS layer's C library: ending the run, and running a command.
#ifndef PICKONE_DOS_STDLIB_H
#define PICKONE_DOS_STDLIB_H

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

extern "C" {
// Flushes standard output and error, and ends the program with status.
[[noreturn]] void exit(int status);

// Runs command through the interpreter COMSPEC names ("/command.com" when
// it names none) and returns its exit code. -1 when it cannot be run; errno
// is E2BIG when the command does not fit in a command tail, so that it is
// not run cut short.
int system(const char* command);
}

#endif
