#include "pick.h"

uint32_t pack_clock_stamp(const tm& local)
{
    // Unsigned arithmetic keeps the low 7 bits of years before 1980 too.
    const uint32_t year = static_cast<uint32_t>(local.tm_year + 1900 - 1980) & 0x7Fu;
    const auto field = [](int value) { return static_cast<uint32_t>(value); };
    return year << 25 | field(local.tm_mon + 1) << 21 | field(local.tm_mday) << 16 |
           field(local.tm_hour) << 11 | field(local.tm_min) << 5 | field(local.tm_sec / 2);
}

int pick_from_stamp(uint32_t clock_stamp, int count)
{
    uint16_t x = static_cast<uint16_t>((clock_stamp >> 16 ^ clock_stamp) | 1u);
    x = static_cast<uint16_t>(x * 13u);
    // x >> 3 is at most 8191, so a count beyond that reaches no higher index.
    return static_cast<int>(static_cast<unsigned>(x >> 3) % static_cast<unsigned>(count));
}

int pick_index(int count)
{
    const time_t now = time(nullptr);
    const tm* local = localtime(&now);
    static const tm unknown{};  // localtime fails only on absurd clocks
    return pick_from_stamp(pack_clock_stamp(local != nullptr ? *local : unknown), count);
}
