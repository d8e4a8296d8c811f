// The local date and time, from DOS's clock.
#include <time.h>

#include "int21.h"

namespace {

// The date and time words, read so that they belong to the same day: a
// read that straddles midnight is made again.
uint32_t read_clock()
{
    for (;;) {
        dos_registers date{0x2A00, 0, 0, 0, 0, 0, false};
        int21(date);
        dos_registers clock{0x2C00, 0, 0, 0, 0, 0, false};
        int21(clock);
        dos_registers again{0x2A00, 0, 0, 0, 0, 0, false};
        int21(again);
        if (again.dx != date.dx)
            continue;
        const uint32_t year = (date.cx - 1980u) & 0x7Fu, month = date.dx >> 8, day = date.dx & 0xFFu;
        const uint32_t hour = clock.cx >> 8, minute = clock.cx & 0xFFu, second = clock.dx >> 8;
        return year << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2;
    }
}

tm local;

}  // namespace

extern "C" {

time_t time(time_t* now)
{
    const time_t stamp = static_cast<time_t>(read_clock());
    if (now != nullptr)
        *now = stamp;
    return stamp;
}

tm* localtime(const time_t* when)
{
    const uint32_t stamp = static_cast<uint32_t>(*when);
    local = tm{};
    local.tm_year = static_cast<int>(stamp >> 25) + 80;
    local.tm_mon = static_cast<int>(stamp >> 21 & 0xFu) - 1;
    local.tm_mday = static_cast<int>(stamp >> 16 & 0x1Fu);
    local.tm_hour = static_cast<int>(stamp >> 11 & 0x1Fu);
    local.tm_min = static_cast<int>(stamp >> 5 & 0x3Fu);
    local.tm_sec = static_cast<int>(stamp & 0x1Fu) * 2;
    return &local;
}
}
