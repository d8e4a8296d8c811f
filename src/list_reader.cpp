#include "list_reader.h"

#include <stddef.h>
#include <stdint.h>

#include "chunk_scan.h"
#include "platform.h"

char line_buffer[piece_limit + 1];

namespace {

// Big enough to keep read calls rare, small enough that reading a huge
// list costs no more memory than reading a tiny one. (The fuzzers build
// with tiny blocks, so that pieces straddle them.)
#ifndef PICKONE_BLOCK_SIZE
#define PICKONE_BLOCK_SIZE 65536
#endif
constexpr size_t block_size = PICKONE_BLOCK_SIZE;
alignas(4096) unsigned char block[block_size];  // page-aligned: 16 pages, not 17
const unsigned char* next_byte = block;
const unsigned char* block_end = block;

int list_fd = -1;
bool list_ended = false;  // end of file, 0x1A met, or a failed read
bool read_failed = false;

bool is_ignored(unsigned char byte) { return byte == carriage_return || byte == '\0'; }

void end_list()
{
    list_ended = true;
    next_byte = block_end;
}

// Reads the next block; false at the end of the list.
bool refill()
{
    if (list_ended)
        return false;
    const auto got = read(list_fd, block, static_cast<read_size>(block_size));
    if (got <= 0) {
        read_failed = got < 0;
        end_list();
        return false;
    }
    next_byte = block;
    block_end = block + got;
    return true;
}

// Inline, so that baseline x86-64 builds need no popcount call into libgcc
// and the tool loads no library beyond the C library.
int count_bits(uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// Moves next_byte past a run of skipped bytes, as far as the block goes:
// a piece may be preceded or interrupted by any number of them.
void pass_ignored()
{
    next_byte = pass_ignored_chunks(next_byte, block_end);
    while (next_byte != block_end && is_ignored(*next_byte))
        ++next_byte;
}

// How many pieces a chunk without 0x1A completes, given the characters
// already in the current piece; length becomes those of the piece left open.
int pieces_in_chunk(uint64_t ignored, uint64_t line_feeds, int& length)
{
    uint64_t characters = ~(ignored | line_feeds);
    int pieces = 0;
    for (; line_feeds != 0; line_feeds &= line_feeds - 1) {
        const uint64_t before = (line_feeds & (0 - line_feeds)) - 1;
        length += count_bits(characters & before);
        characters &= ~before;
        pieces += length / piece_limit + 1;  // full pieces, then the one the line feed ends
        length = 0;
    }
    length += count_bits(characters);
    pieces += length / piece_limit;
    length %= piece_limit;
    return pieces;
}

}  // namespace

void start_list(int fd)
{
    prepare_chunk_scan();
    list_fd = fd;
    list_ended = read_failed = false;
    next_byte = block_end = block;
}

bool list_read_failed() { return read_failed; }

bool read_piece()
{
    int length = 0;
    for (;;) {
        if (next_byte == block_end && !refill())
            break;
        const unsigned char byte = *next_byte;
        if (is_ignored(byte)) {
            pass_ignored();
            continue;
        }
        ++next_byte;
        if (byte == end_of_file) {
            end_list();
            break;
        }
        line_buffer[length++] = static_cast<char>(byte);
        if (byte == line_feed || length == piece_limit)
            break;
    }
    line_buffer[length] = '\0';
    return length > 0;
}

bool skip_pieces(int count)
{
    int length = 0;  // characters of the piece being passed
    while (count > 0) {
        if (next_byte == block_end && !refill())
            break;
        // Whole chunks at a time while they cannot hold the last piece to
        // pass; that chunk, and any with a 0x1A, byte by byte.
        const unsigned char* stop = block_end;
        if (block_end - next_byte >= chunk_size) {
            uint64_t ignored = 0;
            uint64_t line_feeds = 0;
            uint64_t ends = 0;
            classify_chunk(next_byte, ignored, line_feeds, ends);
            if (~ignored == 0) {
                next_byte = pass_ignored_chunks(next_byte + chunk_size, block_end);
                continue;
            }
            int open_length = length;
            if (ends == 0) {
                const int pieces = pieces_in_chunk(ignored, line_feeds, open_length);
                if (pieces < count) {
                    count -= pieces;
                    length = open_length;
                    next_byte += chunk_size;
                    continue;
                }
            }
            stop = next_byte + chunk_size;
        }
        while (next_byte != stop && count > 0) {
            const unsigned char byte = *next_byte++;
            if (is_ignored(byte))
                continue;
            if (byte == end_of_file) {
                end_list();
                break;
            }
            if (byte == line_feed || ++length == piece_limit) {
                --count;
                length = 0;
            }
        }
    }
    if (count > 0 && length > 0)
        --count;  // a last line without a line feed is a piece too
    return count == 0;
}
