// The DOS layer's C library: the error of the last failed call.
#ifndef PICKONE_DOS_ERRNO_H
#define PICKONE_DOS_ERRNO_H

#define ENOENT 2
#define E2BIG 7
#define EBADF 9
#define EACCES 13

extern "C" {
extern int errno;
}

#endif
