// The piece reader: a line-list file as a sequence of pieces, read from a
// descriptor in blocks. A piece is at most piece_limit characters and ends
// after its line feed; CR and NUL are skipped, 0x1A ends the list.
#ifndef PICKONE_LIST_READER_H
#define PICKONE_LIST_READER_H

constexpr int piece_limit = 127;
extern char line_buffer[piece_limit + 1];

// Starts reading the list from an open descriptor.
void start_list(int fd);

// Reads the next piece into line_buffer; false when the list has no more.
bool read_piece();

// Passes count pieces without copying them; false when the list ran out.
bool skip_pieces(int count);

// Whether a read of the list failed. The list ended there, and what was
// read of it must not be taken for the whole.
bool list_read_failed();

#endif
