// The DOS layer's C library: opening a file by handle.
#ifndef PICKONE_DOS_FCNTL_H
#define PICKONE_DOS_FCNTL_H

#define O_RDONLY 0x00
#define O_CLOEXEC 0x80  // DOS's "private" bit: a program run by EXEC does not inherit it

extern "C" {
// Opens name with the DOS access code flags; a handle, or -1.
int open(const char* name, int flags, ...);
}

#endif
