// The DOS layer's C library: the local date and time from DOS's clock.
#ifndef PICKONE_DOS_TIME_H
#define PICKONE_DOS_TIME_H

// Here a time_t is DOS's own: the packed date and time (date word over time
// word), read at once from the clock and unpacked by localtime.
typedef long time_t;

struct tm {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;
    int tm_year;
    int tm_wday;
    int tm_yday;
    int tm_isdst;
};

extern "C" {
time_t time(time_t* now);
tm* localtime(const time_t* when);
}

#endif
