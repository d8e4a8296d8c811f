// The packed clock, from DOS's date and time words.
#include "clock.h"

#include "int21.h"

// The date and time words, read so that they belong to the same day: a read
// that straddles midnight is made again.
uint32_t read_clock_stamp()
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
