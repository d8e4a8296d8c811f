// How the list is opened and read on each platform pickone is built for.
#ifndef PICKONE_PLATFORM_H
#define PICKONE_PLATFORM_H

#include <fcntl.h>
#include <stddef.h>

#ifdef _WIN32
#include <io.h>
// The list's own CR, NUL and 0x1A rules apply, not the runtime's text mode;
// a command run with -c does not inherit the list.
constexpr int list_open_flags = O_RDONLY | O_BINARY | O_NOINHERIT;
using read_size = unsigned int;
#else
#include <unistd.h>
constexpr int list_open_flags = O_RDONLY | O_CLOEXEC;
using read_size = size_t;
#endif

#endif
