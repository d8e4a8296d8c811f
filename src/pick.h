// Clock-based pick: an index below a count, from the local date and time.
#ifndef PICKONE_PICK_H
#define PICKONE_PICK_H

#include <stdint.h>

// (((date ^ time) | 1) * 13 mod 2^16 >> 3) mod count, from a packed clock
// stamp (clock.h); count >= 1.
int pick_from_stamp(uint32_t clock_stamp, int count);

// Reads the clock afresh and picks an index in 0 .. count - 1; count >= 1.
int pick_index(int count);

#endif
