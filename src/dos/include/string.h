// The DOS layer's C library: the string functions pickone and the compiler
// call.
#ifndef PICKONE_DOS_STRING_H
#define PICKONE_DOS_STRING_H

#include <stddef.h>

extern "C" {
size_t strlen(const char* text);
char* strchr(const char* text, int c);
void* memcpy(void* to, const void* from, size_t size);
void* memmove(void* to, const void* from, size_t size);
void* memset(void* to, int byte, size_t size);
int memcmp(const void* a, const void* b, size_t size);
}

#endif
