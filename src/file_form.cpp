#include "file_form.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "driver.h"
#include "pick.h"
#include "platform.h"

#if PICKONE_SIMD >= 1
#include <emmintrin.h>
#endif
#if PICKONE_SIMD >= 2
#include <cpuid.h>
#include <immintrin.h>
#endif

char line_buffer[piece_limit + 1];

namespace {

constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;
constexpr unsigned char end_of_file = 0x1A;

// Big enough to keep read calls rare, small enough that reading a huge
// list costs no more memory than reading a tiny one. (The fuzzers build
// with tiny blocks, so that pieces straddle them.)
#ifndef PICKONE_BLOCK_SIZE
#define PICKONE_BLOCK_SIZE 65536
#endif
constexpr std::size_t block_size = PICKONE_BLOCK_SIZE;
alignas(4096) unsigned char block[block_size];  // page-aligned: 16 pages, not 17
const unsigned char* next_byte = block;
const unsigned char* block_end = block;

int list_fd = -1;
const char* list_name = "";
bool list_ended = false;  // end of file, or 0x1A met

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "pickone: Cannot %s %s\n", what, list_name);
    std::exit(EXIT_FAILURE);
}

bool is_ignored(unsigned char byte) { return byte == carriage_return || byte == '\0'; }

void end_list()
{
    list_ended = true;
    next_byte = block_end;
}

// Reads the next block; false at the end of the list. A failed read is
// reported, not taken for the end: that would claim success on an error.
bool refill()
{
    if (list_ended)
        return false;
    const auto got = read(list_fd, block, static_cast<read_size>(block_size));
    if (got < 0)
        fail("read");
    if (got == 0) {
        end_list();
        return false;
    }
    next_byte = block;
    block_end = block + got;
    return true;
}

// Masks of one 64-byte chunk, bit i for byte i: the bytes that count toward
// no piece, the line feeds, and the 0x1A bytes.
constexpr std::ptrdiff_t chunk_size = 64;

#if PICKONE_SIMD >= 1
std::uint64_t byte_mask(__m128i matches) { return static_cast<std::uint16_t>(_mm_movemask_epi8(matches)); }

void classify_chunk(const unsigned char* chunk, std::uint64_t& ignored, std::uint64_t& line_feeds,
                    std::uint64_t& ends)
{
    const __m128i cr = _mm_set1_epi8(static_cast<char>(carriage_return));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(line_feed));
    const __m128i sub = _mm_set1_epi8(static_cast<char>(end_of_file));
    const __m128i nul = _mm_setzero_si128();
    ignored = line_feeds = ends = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk) + part);
        const int shift = 16 * part;
        ignored |= byte_mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, nul))) << shift;
        line_feeds |= byte_mask(_mm_cmpeq_epi8(bytes, lf)) << shift;
        ends |= byte_mask(_mm_cmpeq_epi8(bytes, sub)) << shift;
    }
}
#else
void classify_chunk(const unsigned char* chunk, std::uint64_t& ignored, std::uint64_t& line_feeds,
                    std::uint64_t& ends)
{
    ignored = line_feeds = ends = 0;
    for (int i = 0; i < chunk_size; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        ignored |= is_ignored(chunk[i]) ? bit : 0;
        line_feeds |= chunk[i] == line_feed ? bit : 0;
        ends |= chunk[i] == end_of_file ? bit : 0;
    }
}
#endif

// Inline, so that baseline x86-64 builds need no popcount call into libgcc
// and the tool loads no library beyond the C library.
int count_bits(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// Whole chunks of nothing but CR and NUL, the one kind of run that can be
// unbounded, are passed with the widest compares the processor has:
// min(b, b ^ CR) is 0 exactly when b is NUL or CR.
#if PICKONE_SIMD >= 2
__attribute__((target("avx2"))) const unsigned char* pass_ignored_avx2(const unsigned char* p,
                                                                       const unsigned char* end)
{
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(carriage_return));
    const auto load = [cr](const unsigned char* at) __attribute__((target("avx2")))
    {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        return _mm256_min_epu8(bytes, _mm256_xor_si256(bytes, cr));
    };
    for (; end - p >= 128; p += 128) {
        const __m256i kept = _mm256_or_si256(_mm256_or_si256(load(p), load(p + 32)),
                                             _mm256_or_si256(load(p + 64), load(p + 96)));
        if (_mm256_testz_si256(kept, kept) == 0)
            break;
    }
    return p;
}

// Asked when a list is opened: the compiler's own check would run at every
// start-up, the argument form's too.
bool use_avx2 = false;

bool avx2_usable()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0)
        return false;
    unsigned xcr0 = 0, xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
    if ((xcr0 & 0x6) != 0x6)  // the system must save the SSE and AVX registers
        return false;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0;
}
#endif

const unsigned char* pass_ignored_chunks(const unsigned char* p, [[maybe_unused]] const unsigned char* end)
{
#if PICKONE_SIMD >= 2
    if (use_avx2)
        return pass_ignored_avx2(p, end);
#endif
#if PICKONE_SIMD >= 1
    const __m128i cr = _mm_set1_epi8(static_cast<char>(carriage_return));
    const auto load = [cr](const unsigned char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_min_epu8(bytes, _mm_xor_si128(bytes, cr));
    };
    for (; end - p >= 64; p += 64) {
        const __m128i kept =
            _mm_or_si128(_mm_or_si128(load(p), load(p + 16)), _mm_or_si128(load(p + 32), load(p + 48)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(kept, _mm_setzero_si128())) != 0xFFFF)
            break;
    }
#endif
    return p;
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
int pieces_in_chunk(std::uint64_t ignored, std::uint64_t line_feeds, int& length)
{
    std::uint64_t characters = ~(ignored | line_feeds);
    int pieces = 0;
    for (; line_feeds != 0; line_feeds &= line_feeds - 1) {
        const std::uint64_t before = (line_feeds & (0 - line_feeds)) - 1;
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
#if PICKONE_SIMD >= 2
    use_avx2 = avx2_usable();
#endif
    list_fd = fd;
    list_ended = false;
    next_byte = block_end = block;
}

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
            std::uint64_t ignored = 0;
            std::uint64_t line_feeds = 0;
            std::uint64_t ends = 0;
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

std::int16_t parse_count(const char* piece)
{
    const char* p = piece;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::uint16_t value = 0;  // wraps on overflow, as the format's 16 bits did
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    if (negative)
        value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

void run_file_form(char* const operands[])
{
    list_name = operands[0];
    const int fd = open(list_name, list_open_flags);
    // A directory opens on POSIX but is no list: report it as DOS did.
    struct stat status {};
    if (fd < 0 || (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)))
        fail("open");
    start_list(fd);

    bool chosen = false;
    if (read_piece()) {
        const int count = parse_count(line_buffer);
        chosen = count > 0 && skip_pieces(pick_index(count)) && read_piece();
    }
    close(fd);
    if (chosen)
        emit_choice(line_buffer);
}
