// Clock-based pick: an index below a count, from the local date and time.
#ifndef PICKONE_PICK_H
#define PICKONE_PICK_H

#include <stdint.h>
#include <time.h>

// The local date and time in the packed DOS form: date word (year - 1980,
// low 7 bits only; month; day) over time word (hour; minute; second / 2).
uint32_t pack_clock_stamp(const tm& local);

// (((date ^ time) | 1) * 13 mod 2^16 >> 3) mod count; count >= 1.
int pick_from_stamp(uint32_t clock_stamp, int count);

// Reads the clock afresh and picks an index in 0 .. count - 1; count >= 1.
int pick_index(int count);

#endif
