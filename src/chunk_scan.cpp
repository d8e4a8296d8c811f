/*
 * Turns 64 bytes at a time into three bit masks, and passes over long runs of CR and NUL faster
 * than that. The width is settled twice: the preprocessor picks which code is built, then
 * prepare_chunk_scan sets the flag by which pass_ignored_chunks chooses its AVX2 loop or its SSE2
 * one. Until that call the flag is false and the SSE2 loop runs. classify_chunk does not look at
 * the flag.
 */
#include "chunk_scan.h"

// The widest compares this unit may use: 2, SSE2, and AVX2 when the
// processor has it; 1, SSE2; 0, none (the tests build each). Not AVX2 with
// mingw-w64, whose code for it may spill 32-byte registers to a stack
// aligned to 16.
#ifndef PICKONE_SIMD
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define PICKONE_SIMD 2
#elif defined(__SSE2__)
#define PICKONE_SIMD 1
#else
#define PICKONE_SIMD 0
#endif
#endif

#if PICKONE_SIMD >= 1
#include <emmintrin.h>
#endif
#if PICKONE_SIMD >= 2
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

#if PICKONE_SIMD >= 2
bool use_avx2 = false;

bool avx2_usable()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // OSXSAVE has to be seen before xgetbv below, which is an invalid instruction without it.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0)
        return false;
    unsigned xcr0 = 0, xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
    if ((xcr0 & 0x6) != 0x6)  // the system must save the SSE and AVX registers
        return false;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0;
}

// min(b, b ^ CR) is 0 exactly when b is NUL or CR.
__attribute__((target("avx2"))) inline __m256i kept_avx2(const unsigned char* at, __m256i cr)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    // CR gives min(0x0D, 0) = 0 and NUL gives min(0, 0x0D) = 0, but a line feed gives min(0x0A,
    // 0x07) = 7.
    return _mm256_min_epu8(bytes, _mm256_xor_si256(bytes, cr));
}

__attribute__((target("avx2"))) const unsigned char* pass_ignored_avx2(const unsigned char* p,
                                                                       const unsigned char* end)
{
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(carriage_return));
    // Stops at the start of the first 128-byte block that holds any other byte, so CRs and NULs
    // may still lie ahead of p; a tail under 128 bytes is left unread.
    for (; end - p >= 128; p += 128) {
        const __m256i kept = _mm256_or_si256(_mm256_or_si256(kept_avx2(p, cr), kept_avx2(p + 32, cr)),
                                             _mm256_or_si256(kept_avx2(p + 64, cr), kept_avx2(p + 96, cr)));
        if (_mm256_testz_si256(kept, kept) == 0)
            break;
    }
    return p;
}
#endif

#if PICKONE_SIMD >= 1
// Widened to 64 bits because classify_chunk shifts the result left by as much as 48.
uint64_t byte_mask(__m128i matches) { return static_cast<uint16_t>(_mm_movemask_epi8(matches)); }
#endif

}  // namespace

void prepare_chunk_scan()
{
#if PICKONE_SIMD >= 2
    use_avx2 = avx2_usable();
#endif
}

#if PICKONE_SIMD >= 1
void classify_chunk(const unsigned char* chunk, uint64_t& ignored, uint64_t& line_feeds, uint64_t& ends)
{
    const __m128i cr = _mm_set1_epi8(static_cast<char>(carriage_return));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(line_feed));
    const __m128i sub = _mm_set1_epi8(static_cast<char>(end_of_file));
    const __m128i nul = _mm_setzero_si128();
    ignored = line_feeds = ends = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk) + part);
        const int shift = 16 * part;
        // A CR at byte 35 is byte 3 of part 2: bit 3 shifted by 32 gives bit 35.
        ignored |= byte_mask(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, nul))) << shift;
        line_feeds |= byte_mask(_mm_cmpeq_epi8(bytes, lf)) << shift;
        ends |= byte_mask(_mm_cmpeq_epi8(bytes, sub)) << shift;
    }
}
#else
void classify_chunk(const unsigned char* chunk, uint64_t& ignored, uint64_t& line_feeds, uint64_t& ends)
{
    ignored = line_feeds = ends = 0;
    for (int i = 0; i < chunk_size; ++i) {
        // The one must be 64 bits wide, as i goes up to 63.
        const uint64_t bit = uint64_t{1} << i;
        ignored |= chunk[i] == carriage_return || chunk[i] == '\0' ? bit : 0;
        line_feeds |= chunk[i] == line_feed ? bit : 0;
        ends |= chunk[i] == end_of_file ? bit : 0;
    }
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
        // A zero byte in kept compares equal and sets its mask bit, so 0xFFFF means all 64 bytes
        // were CR or NUL.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(kept, _mm_setzero_si128())) != 0xFFFF)
            break;
    }
#endif
    // Built without SSE2, this returns p as it came, having passed nothing.
    return p;
}
