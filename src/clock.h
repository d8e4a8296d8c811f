// The clock the pick reads: the local date and time in the packed DOS form,
// date word (year - 1980, low 7 bits only; month; day) over time word (hour;
// minute; second / 2).
#ifndef PICKONE_CLOCK_H
#define PICKONE_CLOCK_H

#include <stdint.h>

struct tm;

// Reads the clock afresh. Each platform supplies it: the hosted systems from
// time and localtime (clock.cpp), DOS from its own clock (dos/clock.cpp).
uint32_t read_clock_stamp();

// A broken-down local time in the packed form, on the hosted systems.
uint32_t pack_clock_stamp(const tm& local);

#endif
