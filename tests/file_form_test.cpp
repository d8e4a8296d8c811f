// The count line of a line-list file.
#include <gtest/gtest.h>

#include <string>

#include "file_form.h"

namespace {

// A piece as the reader hands it over and the value parse_count must give for it.
struct CountCase {
    const char* piece;
    int count;
};

TEST(Count, ParsesTheCountLine)
{
    // Blanks, then at most one sign, may precede the digits, and parsing stops at the first other
    // character: "5 6" gives 5, "0x10" gives 0. Results wrap to 16 signed bits, so 40000 becomes
    // 40000 - 65536 = -25536. '/' and ':' border the digits in ASCII.
    const CountCase cases[] = {
        {"3\n", 3},          {"12 entries\n", 12}, {"  +7\n", 7},    {"-4\n", -4},      {"0x10\n", 0},
        {"40000\n", -25536}, {"\t 5\n", 5},        {"32767", 32767}, {"32768", -32768}, {"65537", 1},
        {"\n", 0},           {"abc", 0},           {"+-3", 0},       {"--3", 0},        {" \v3", 0},
        {"\r3", 0},          {"007", 7},           {"- 5", 0},       {"5 6", 5},        {"", 0},
        {"9\n", 9},          {"1290", 1290},       {"/", 0},         {":", 0},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(parse_count(c.piece), c.count) << '"' << c.piece << '"';
}

TEST(Count, CountLineLongerThanAPieceIsReadFromItsFirstPiece)
{
    // 127 characters with no line feed.
    const std::string count_line = "2" + std::string(126, ' ');
    EXPECT_EQ(parse_count(count_line.c_str()), 2);
}

}  // namespace
