// What differs between the platforms pickone is built for, in one place.
#ifndef PICKONE_PLATFORM_H
#define PICKONE_PLATFORM_H

#include <fcntl.h>

#include <cstddef>

// The widest compares the list reader may use: 2, SSE2, and AVX2 when the
// processor has it; 1, SSE2; 0, none (the tests build each). Not AVX2 with
// mingw-w64, whose code for it may spill 32-byte registers to a stack
// aligned to 16.
#ifndef PICKONE_SIMD
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define PICKONE_SIMD 2
#elif defined(__SSE2__)
#define PICKONE_SIMD 1
#else
#define PICKONE_SIMD 0
#endif
#endif

#ifdef _WIN32
#include <io.h>
// The list's own CR, NUL and 0x1A rules apply, not the runtime's text mode;
// a command run with -c does not inherit the list.
constexpr int list_open_flags = O_RDONLY | O_BINARY | O_NOINHERIT;
using read_size = unsigned int;
#else
#include <unistd.h>
constexpr int list_open_flags = O_RDONLY | O_CLOEXEC;
using read_size = std::size_t;
#endif

#endif
