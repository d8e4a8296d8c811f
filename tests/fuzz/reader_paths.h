// The reader's paths, each built by reader_path.cpp in a namespace of its
// own: scalar (no vector compares), sse2, and widest (AVX2 when the
// processor has it, else SSE2).
#ifndef PICKONE_READER_PATHS_H
#define PICKONE_READER_PATHS_H

#include "list_reader.h"

#define PICKONE_READER_PATH(name)                                                                            \
    namespace name {                                                                                         \
    extern char line_buffer[piece_limit + 1];                                                                \
    void start_list(int fd);                                                                                 \
    bool read_piece();                                                                                       \
    bool skip_pieces(int count);                                                                             \
    }
PICKONE_READER_PATH(scalar)
PICKONE_READER_PATH(sse2)
PICKONE_READER_PATH(widest)
#undef PICKONE_READER_PATH

#endif
