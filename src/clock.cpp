// The packed clock on the systems with a C library: Linux and Windows.
#include "clock.h"

#include <time.h>

uint32_t pack_clock_stamp(const tm& local)
{
    // Unsigned arithmetic keeps the low 7 bits of years before 1980 too.
    const uint32_t year = static_cast<uint32_t>(local.tm_year + 1900 - 1980) & 0x7Fu;
    const auto field = [](int value) { return static_cast<uint32_t>(value); };
    return year << 25 | field(local.tm_mon + 1) << 21 | field(local.tm_mday) << 16 |
           field(local.tm_hour) << 11 | field(local.tm_min) << 5 | field(local.tm_sec / 2);
}

uint32_t read_clock_stamp()
{
#ifdef _WIN32
    // On 32-bit Windows msvcrt's time and localtime are 32-bit and fail
    // from 2038; the 64-bit pair, in every msvcrt we run on, holds past 2107.
    const __time64_t now = _time64(nullptr);
    const tm* local = _localtime64(&now);
#else
    const time_t now = time(nullptr);
    const tm* local = localtime(&now);
#endif
    static const tm unknown{};  // localtime fails only on absurd clocks
    return pack_clock_stamp(local != nullptr ? *local : unknown);
}
