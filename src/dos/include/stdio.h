// The DOS layer's C library: standard output and error on handles 1 and 2.
// Every line feed written is the DOS line end, CR LF.
#ifndef PICKONE_DOS_STDIO_H
#define PICKONE_DOS_STDIO_H

#define EOF (-1)

struct FILE {
    int handle;
    int error;        // a write failed, or wrote less than asked
    unsigned length;  // bytes waiting in buffer
    char buffer[128];
};

extern "C" {
extern FILE* const stdout;
extern FILE* const stderr;

int fputs(const char* text, FILE* stream);
int puts(const char* text);
int fflush(FILE* stream);
int ferror(FILE* stream);
}

#endif
