// The list's bytes classified a 64-byte chunk at a time, with the widest
// compares the processor offers.
#ifndef PICKONE_CHUNK_SCAN_H
#define PICKONE_CHUNK_SCAN_H

#include <stddef.h>
#include <stdint.h>

// The bytes the line-list format gives a meaning to.
constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;
constexpr unsigned char end_of_file = 0x1A;

constexpr ptrdiff_t chunk_size = 64;

// Chooses the compares for this processor; asked when a list is opened, not
// at every start-up, the argument form's too.
void prepare_chunk_scan();

// Masks of the chunk at chunk, bit i for byte i: CR and NUL (the bytes that
// count toward no piece), line feeds, and 0x1A.
void classify_chunk(const unsigned char* chunk, uint64_t& ignored, uint64_t& line_feeds, uint64_t& ends);

// Passes whole chunks of nothing but CR and NUL from p on, the one kind of
// run that can be unbounded, without reaching end; returns where it stopped.
const unsigned char* pass_ignored_chunks(const unsigned char* p, const unsigned char* end);

#endif
