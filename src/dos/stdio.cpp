// Standard output and error on handles 1 and 2, each line feed written as
// CR LF. Standard output is buffered until it fills, is flushed, or the
// program exits; standard error is written at the end of every call.
#include <stdio.h>

#include "int21.h"

namespace {

FILE output{1, 0, 0, {}};
FILE error_output{2, 0, 0, {}};

void put(FILE* stream, char c)
{
    if (c == '\n')
        put(stream, '\r');
    if (stream->length == sizeof stream->buffer)
        fflush(stream);
    stream->buffer[stream->length++] = c;
}

void put_text(FILE* stream, const char* text)
{
    while (*text != '\0')
        put(stream, *text++);
}

int finish(FILE* stream)
{
    if (stream == stderr)
        fflush(stream);
    return stream->error != 0 ? EOF : 0;
}

}  // namespace

extern "C" {

FILE* const stdout = &output;
FILE* const stderr = &error_output;

int fflush(FILE* stream)
{
    if (stream->length > 0) {
        dos_registers r{0x4000,
                        static_cast<uint16_t>(stream->handle),
                        static_cast<uint16_t>(stream->length),
                        offset_of(stream->buffer),
                        0,
                        0,
                        false};
        int21(r);
        // A full disk writes less than asked and reports no error.
        if (r.carry || r.ax != stream->length)
            stream->error = 1;
        stream->length = 0;
    }
    return stream->error != 0 ? EOF : 0;
}

int ferror(FILE* stream) { return stream->error; }

int fputs(const char* text, FILE* stream)
{
    put_text(stream, text);
    return finish(stream);
}

int puts(const char* text)
{
    put_text(stdout, text);
    put(stdout, '\n');
    return finish(stdout);
}
}
