#include "pick.h"

#include "clock.h"

int pick_from_stamp(uint32_t clock_stamp, int count)
{
    uint16_t x = static_cast<uint16_t>((clock_stamp >> 16 ^ clock_stamp) | 1u);
    x = static_cast<uint16_t>(x * 13u);
    // x >> 3 is at most 8191, so a count beyond that reaches no higher index.
    return static_cast<int>(static_cast<unsigned>(x >> 3) % static_cast<unsigned>(count));
}

int pick_index(int count) { return pick_from_stamp(read_clock_stamp(), count); }
