// The frozen clock for 32-bit wine, preloaded into it by tests/windows.sh.
// Wine's 32-bit side is built with a 64-bit time_t, so it reads the clock
// through glibc's __clock_gettime64, __gettimeofday64 and __time64, which
// libfaketime's i386 build does not replace; and through them alone can a
// test reach a 32-bit pickone.exe past 2038. These three answer FAKETIME's
// instant, frozen, for the real-time clock; every other clock is the
// system's, and so is the real-time clock when FAKETIME is unset or empty.
//
// FAKETIME is "YYYY-MM-DD HH:MM:SS", local time in TZ, or with
// FAKETIME_FMT=%s seconds since 1970; anything else ends the process with a
// message, rather than let a case run on the real clock.
//
// Built as tests/windows.sh builds it: i686-linux-gnu-gcc -shared -fPIC -O2
// -D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64 -o wine32-clock.so wine32-clock.c
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// glibc's 64-bit structures on a 32-bit machine.
struct timespec64 {
    int64_t tv_sec;
    int32_t tv_nsec;
    int32_t padding;
};
struct timeval64 {
    int64_t tv_sec;
    int64_t tv_usec;
};

static int frozen(void)
{
    const char* text = getenv("FAKETIME");
    return text != NULL && *text != '\0';
}

static int64_t frozen_instant(void)
{
    static int known;
    static int64_t instant;
    if (known)
        return instant;
    const char* text = getenv("FAKETIME");
    const char* format = getenv("FAKETIME_FMT");
    struct tm local;
    memset(&local, 0, sizeof local);
    char rest;
    if (text != NULL && format != NULL && strcmp(format, "%s") == 0) {
        long long seconds;
        if (sscanf(text, "%lld%c", &seconds, &rest) != 1)
            goto not_understood;
        instant = seconds;
    } else if (text != NULL &&
               sscanf(text, "%d-%d-%d %d:%d:%d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                      &local.tm_hour, &local.tm_min, &local.tm_sec, &rest) == 6) {
        local.tm_year -= 1900;
        local.tm_mon -= 1;
        local.tm_isdst = -1;
        instant = mktime(&local);  // 64-bit: built with _TIME_BITS=64
    } else {
        goto not_understood;
    }
    known = 1;
    return instant;
not_understood:
    fprintf(stderr, "wine32-clock.so: FAKETIME '%s' is not a form it knows\n", text != NULL ? text : "");
    _exit(125);
}

int __clock_gettime64(clockid_t clock, struct timespec64* now)
{
    if (!frozen() || (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE)) {
        static int (*system_clock)(clockid_t, struct timespec64*);
        if (system_clock == NULL)
            system_clock = (int (*)(clockid_t, struct timespec64*))dlsym(RTLD_NEXT, "__clock_gettime64");
        return system_clock(clock, now);
    }
    now->tv_sec = frozen_instant();
    now->tv_nsec = 0;
    now->padding = 0;
    return 0;
}

int __gettimeofday64(struct timeval64* now, void* zone)
{
    if (!frozen()) {
        static int (*system_time)(struct timeval64*, void*);
        if (system_time == NULL)
            system_time = (int (*)(struct timeval64*, void*))dlsym(RTLD_NEXT, "__gettimeofday64");
        return system_time(now, zone);
    }
    if (now != NULL) {
        now->tv_sec = frozen_instant();
        now->tv_usec = 0;
    }
    return 0;
}

int64_t __time64(int64_t* now)
{
    if (!frozen()) {
        typedef int64_t time_function(int64_t*);
        static time_function* system_time;
        if (system_time == NULL)
            system_time = (time_function*)dlsym(RTLD_NEXT, "__time64");
        return system_time(now);
    }
    const int64_t instant = frozen_instant();
    if (now != NULL)
        *now = instant;
    return instant;
}
