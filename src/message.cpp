#include "message.h"

#include <stdio.h>
#include <string.h>

// Room for a message naming any path the system can open (PATH_MAX is
// 4096 on Linux); a longer one, a name no system takes, is written piece by
// piece. DOS's build, whose names are short, sets a size of its own.
#ifndef PICKONE_MESSAGE_SIZE
#define PICKONE_MESSAGE_SIZE 4200
#endif
static char line[PICKONE_MESSAGE_SIZE];

void write_pieces(const char* const pieces[])
{
    size_t length = 0;
    for (const char* const* piece = pieces; *piece != nullptr; ++piece) {
        const size_t size = strlen(*piece);
        if (size >= sizeof line - length) {
            for (piece = pieces; *piece != nullptr; ++piece)
                fputs(*piece, stderr);
            return;
        }
        memcpy(line + length, *piece, size);
        length += size;
    }
    line[length] = '\0';
    fputs(line, stderr);
}

void write_message(const char* first, const char* second, const char* third)
{
    const char* const pieces[] = {first, second, third, "\n", nullptr};
    write_pieces(pieces);
}
