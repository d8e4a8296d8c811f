// The string functions pickone calls, and those the compiler may call for
// copies and zeroing of its own.
#include <string.h>

extern "C" {

size_t strlen(const char* text)
{
    const char* end = text;
    while (*end != '\0')
        ++end;
    return static_cast<size_t>(end - text);
}

char* strchr(const char* text, int c)
{
    for (;; ++text) {
        // Tested before the end of the text, so that looking for 0 finds the terminator.
        if (*text == static_cast<char>(c))
            return const_cast<char*>(text);
        if (*text == '\0')
            return nullptr;
    }
}

void* memcpy(void* to, const void* from, size_t size) { return memmove(to, from, size); }

void* memmove(void* to, const void* from, size_t size)
{
    unsigned char* t = static_cast<unsigned char*>(to);
    const unsigned char* f = static_cast<const unsigned char*>(from);
    // The direction makes overlap work: with to one byte past from, going upward would overwrite
    // f[1] before it was read, while going downward reads each byte first. memcpy relies on this
    // too.
    if (t < f)
        for (size_t i = 0; i < size; ++i)
            t[i] = f[i];
    else
        for (size_t i = size; i > 0; --i)
            t[i - 1] = f[i - 1];
    return to;
}

void* memset(void* to, int byte, size_t size)
{
    unsigned char* t = static_cast<unsigned char*>(to);
    for (size_t i = 0; i < size; ++i)
        t[i] = static_cast<unsigned char>(byte);
    return to;
}

int memcmp(const void* a, const void* b, size_t size)
{
    // Compared as unsigned, so 0x80 ranks above 0x7F; the first difference decides, and a size of
    // 0 compares equal.
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < size; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return 0;
}
}
