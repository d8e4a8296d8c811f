// The DOS layer's C library: reading and closing handles.
#ifndef PICKONE_DOS_UNISTD_H
#define PICKONE_DOS_UNISTD_H

#include <stddef.h>

typedef int ssize_t;

extern "C" {
ssize_t read(int handle, void* buffer, size_t size);
int close(int handle);
}

#endif
