// Line-list file form: a count line, then one entry per line.
#ifndef PICKONE_FILE_FORM_H
#define PICKONE_FILE_FORM_H

#include <cstdint>

// Chooses an entry of the file named by operands[0] (later operands are
// ignored) and hands it to emit_choice. Ends the run with status 1 when the
// file cannot be opened or read.
void run_file_form(char* const operands[]);

// The piece reader, open to the tests. A piece is at most piece_limit
// characters and ends after its line feed; CR and NUL are skipped, 0x1A
// ends the list.
constexpr int piece_limit = 127;
extern char line_buffer[piece_limit + 1];

// Starts reading the list from an open descriptor.
void start_list(int fd);

// Reads the next piece into line_buffer; false when the list has no more.
bool read_piece();

// Passes count pieces without copying them; false when the list ran out.
bool skip_pieces(int count);

// The count line: blanks and tabs, one sign, decimal digits in 16-bit
// arithmetic that wraps; whatever follows is ignored.
std::int16_t parse_count(const char* piece);

#endif
