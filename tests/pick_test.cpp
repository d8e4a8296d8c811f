/*
 * Checks how a local time is packed into a 32-bit stamp and how a stamp and a count give the index
 * of the entry picked. Times built by local_time go through pack_clock_stamp, and the stamps, or
 * raw ones, through pick_from_stamp. Expected values are fixed numbers, so the real clock plays no
 * part and the tests share no state.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "clock.h"
#include "pick.h"

namespace {

// Takes the calendar's year and month and stores them as std::tm does, from 1900 and from 0.
// Nothing is normalized, so a second of 60 stays 60.
std::tm local_time(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

struct Example {
    std::tm when;
    std::uint32_t stamp;
    int count;
    int index;
};

TEST(Pick, WorkedExamples)
{
    // The first stamp, by fields: (1991 - 1980) << 9 | 3 << 5 | 15 = 0x166F is the date, and 14 <<
    // 11 | 30 << 5 | 46 / 2 = 0x73D7 the time.
    const Example examples[] = {
        {local_time(1991, 3, 15, 14, 30, 46), 0x166F73D7u, 3, 0},
        {local_time(1980, 1, 1, 0, 0, 0), 0x00210000u, 5, 3},
        {local_time(2024, 12, 31, 23, 59, 59), 0x599FBF7Du, 10, 6},
    };
    for (const Example& e : examples) {
        EXPECT_EQ(pack_clock_stamp(e.when), e.stamp);
        EXPECT_EQ(pick_from_stamp(e.stamp, e.count), e.index);
    }
}

TEST(Pick, SameChoiceWithinOneTwoSecondStep)
{
    const std::uint32_t even = pack_clock_stamp(local_time(1991, 3, 15, 14, 30, 46));
    const std::uint32_t odd = pack_clock_stamp(local_time(1991, 3, 15, 14, 30, 47));
    const std::uint32_t next = pack_clock_stamp(local_time(1991, 3, 15, 14, 30, 48));
    EXPECT_EQ(even, odd);
    EXPECT_NE(even, next);
    // A leap second still fits the 5-bit field without touching the minute.
    EXPECT_EQ(pack_clock_stamp(local_time(1991, 3, 15, 14, 30, 60)) & 0xFFE0u, even & 0xFFE0u);
}

TEST(Pick, YearKeepsOnlyItsLow7Bits)
{
    // The year fills the top 7 bits, counted from 1980: 2108 gives 128, which wraps to 0, and 1970
    // gives -10, which wraps to 118.
    const auto year_field = [](int year) { return pack_clock_stamp(local_time(year, 6, 1, 0, 0, 0)) >> 25; };
    EXPECT_EQ(year_field(1980), 0u);
    EXPECT_EQ(year_field(2107), 127u);
    EXPECT_EQ(year_field(2108), 0u);
    EXPECT_EQ(year_field(1979), 127u);
    EXPECT_EQ(year_field(1970), 118u);
    EXPECT_EQ(pack_clock_stamp(local_time(2108, 6, 1, 0, 0, 0)),
              pack_clock_stamp(local_time(1980, 6, 1, 0, 0, 0)));
}

TEST(Pick, IndexStaysBelowCountAndBelow8192)
{
    // Runs through every low word with a zero high word, then every high word with a fixed low
    // one.
    for (std::uint32_t stamp = 0; stamp < 0x10000u; ++stamp) {
        ASSERT_EQ(pick_from_stamp(stamp, 1), 0);
        ASSERT_LT(pick_from_stamp(stamp, 7), 7);
        ASSERT_LT(pick_from_stamp(stamp << 16 | 0x1234u, 40000), 8192);
    }
    // Beyond 8192 the count no longer matters: the index is x >> 3 itself.
    EXPECT_EQ(pick_from_stamp(0x599FBF7Du, 8192), 5936);
    // The same stamp gives 6 for a count of 10 above, which is 5936 modulo 10.
    EXPECT_EQ(pick_from_stamp(0x599FBF7Du, 32767), 5936);
}

TEST(Pick, DateWordTakesPart)
{
    // The stamps differ only in the day; a count of 1000 makes a chance match after the reduction
    // less likely than a small one would.
    const std::uint32_t one_day = pack_clock_stamp(local_time(1991, 3, 15, 14, 30, 46));
    const std::uint32_t next_day = pack_clock_stamp(local_time(1991, 3, 16, 14, 30, 46));
    EXPECT_NE(pick_from_stamp(one_day, 1000), pick_from_stamp(next_day, 1000));
}

}  // namespace
