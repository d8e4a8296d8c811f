// The piece reader, on lists written to a temporary file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "list_reader.h"

namespace {

using namespace std::string_literals;

// Holds the bytes of one list in a file of this process's own (tmpfile()
// names collide between processes under some Windows runtimes).
std::FILE* list_file = nullptr;
const std::string list_name = "pickone-test-" + std::to_string(getpid()) + ".list";

void start(const std::string& bytes)
{
    if (list_file != nullptr)
        std::fclose(list_file);
    list_file = std::fopen(list_name.c_str(), "w+b");
    ASSERT_NE(list_file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), list_file), bytes.size());
    std::fflush(list_file);
    ASSERT_EQ(std::fseek(list_file, 0, SEEK_SET), 0);
    start_list(fileno(list_file));
}

class ListFileEnvironment : public testing::Environment {
    void TearDown() override
    {
        if (list_file != nullptr)
            std::fclose(list_file);
        std::remove(list_name.c_str());
    }
};
const testing::Environment* const list_file_environment =
    testing::AddGlobalTestEnvironment(new ListFileEnvironment);

std::vector<std::string> all_pieces(const std::string& bytes)
{
    start(bytes);
    std::vector<std::string> pieces;
    while (read_piece())
        pieces.emplace_back(line_buffer);
    return pieces;
}

struct PieceCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> pieces;
};

const std::string x126(126, 'x'), x127(127, 'x'), x128(128, 'x'), x200(200, 'x');

const PieceCase piece_cases[] = {
    {"example", "3\nred\ngreen\nblue\n", {"3\n", "red\n", "green\n", "blue\n"}},
    {"crlf", "3\r\nred\r\ngreen\r\nblue\r\n", {"3\n", "red\n", "green\n", "blue\n"}},
    {"no final line feed", "1\nlast", {"1\n", "last"}},
    {"empty", "", {}},
    {"only skipped bytes", "\r\0\r\0"s, {}},
    {"empty line is a piece", "2\n\nb\n", {"2\n", "\n", "b\n"}},
    {"126 characters", x126 + "\n", {x126 + "\n"}},
    {"127 characters", x127 + "\n", {x127, "\n"}},
    {"128 characters", x128 + "\n", {x127, "x\n"}},
    {"200 characters", x200 + "\n", {x127, std::string(73, 'x') + "\n"}},
    {"skipped bytes count toward no piece", "\r" + x126 + "\0\r\n"s, {x126 + "\n"}},
    {"0x1A at the start of a line",
     "2\na\n\x1A"
     "b\n",
     {"2\n", "a\n"}},
    {"0x1A inside a line",
     "2\nab\x1A"
     "c\nd\n",
     {"2\n", "ab"}},
    {"0x1A first",
     "\x1A"
     "3\na\n",
     {}},
    {"NUL inside an entry", "1\nre\0d\n"s, {"1\n", "red\n"}},
    {"carriage return alone is dropped", "a\rb\n", {"ab\n"}},
};

class Pieces : public testing::TestWithParam<PieceCase> {};

TEST_P(Pieces, FollowTheReadingRules) { EXPECT_EQ(all_pieces(GetParam().bytes), GetParam().pieces); }

INSTANTIATE_TEST_SUITE_P(Table, Pieces, testing::ValuesIn(piece_cases),
                         [](const testing::TestParamInfo<PieceCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Pieces, CountLineLongerThanAPieceYieldsEntryZero)
{
    const std::string count_line = "2" + std::string(149, ' ') + "\n";
    const auto pieces = all_pieces(count_line + "a\n");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], count_line.substr(0, 127));
    EXPECT_EQ(pieces[1], std::string(23, ' ') + "\n");
}

TEST(Pieces, NothingAfter0x1AIsRead)
{
    start("a\n\x1A"
          "b\n");
    EXPECT_TRUE(read_piece());
    EXPECT_FALSE(read_piece());
    EXPECT_FALSE(read_piece());
    EXPECT_FALSE(skip_pieces(1));
}

// Passing pieces must land exactly where reading them one by one does, for
// lines of every length, runs of skipped bytes and pieces that straddle a
// block of the reader.
TEST(Pieces, SkippingAgreesWithReading)
{
    std::mt19937 random(20261222);
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        const std::size_t size = round < 30 ? 3000 : 200000;
        const char alphabet[] = {'a', 'b', '\n', '\r', '\0', ' ', '\n', 'a', 'a', 'a'};
        const int longest = 1 + round * 7;
        while (bytes.size() < size) {
            const int run = 1 + static_cast<int>(random() % static_cast<unsigned>(longest));
            const char c = alphabet[random() % sizeof alphabet];
            bytes.append(static_cast<std::size_t>(run), c);
        }
        if (round % 5 == 4)
            bytes[bytes.size() - 17] = '\x1A';
        const std::vector<std::string> pieces = all_pieces(bytes);
        const int total = static_cast<int>(pieces.size());
        for (int skipped : {0, 1, 2, total / 3, total / 2, total - 1, total, total + 1}) {
            if (skipped < 0)
                continue;
            SCOPED_TRACE("round " + std::to_string(round) + ", skipping " + std::to_string(skipped));
            start(bytes);
            ASSERT_EQ(skip_pieces(skipped), skipped <= total);
            if (skipped < total) {
                ASSERT_TRUE(read_piece());
                ASSERT_EQ(std::string(line_buffer), pieces[static_cast<std::size_t>(skipped)]);
            } else {
                ASSERT_FALSE(read_piece());
            }
        }
    }
}

// A 0x1A ends the list wherever it stands: in a chunk that passing pieces
// would otherwise take whole, with or without a line feed in it, and however
// much of the file follows.
TEST(Pieces, A0x1AInAPassedSpanEndsTheList)
{
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "ab\n";
    for (std::size_t at = 0; at < 200; ++at) {
        SCOPED_TRACE("0x1A at " + std::to_string(at));
        std::string bytes = lines;
        bytes.insert(at, 1, '\x1A');
        const int before = static_cast<int>(at / 3 + (at % 3 != 0 ? 1 : 0));  // pieces it leaves
        start(bytes);
        EXPECT_TRUE(skip_pieces(before));
        EXPECT_FALSE(read_piece());
        start(bytes);
        EXPECT_FALSE(skip_pieces(before + 1));
    }
    const std::string no_line_feed = "5\n\x1A" + std::string(63, 'x') + "\nb\nc\nd\ne\n";
    for (int skipped = 1; skipped <= 4; ++skipped) {
        start(no_line_feed);
        EXPECT_TRUE(read_piece());
        EXPECT_FALSE(skip_pieces(skipped));
    }
}

TEST(Pieces, NothingIsReadPastA0x1AFollowedByBlocks)
{
    std::string rest;
    while (rest.size() < std::size_t{3} * 65536)
        rest += "more\n";
    const std::string bytes = "2\na\n\x1A" + rest;
    EXPECT_EQ(all_pieces(bytes), (std::vector<std::string>{"2\n", "a\n"}));
    start(bytes);
    EXPECT_FALSE(skip_pieces(3));
    EXPECT_FALSE(read_piece());
}

// Only CR and NUL are skipped: a byte next to them, wherever it falls in the
// widest window of compares, is kept.
TEST(Pieces, BytesBesideSkippedRunsAreKept)
{
    for (const char kept : {'\x01', '\x0C', '\x0E', '\x1D', '\x8D', '\xFF'}) {
        for (std::size_t run = 0; run < 260; run += 7) {
            SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(kept)) + " after " +
                         std::to_string(run) + " skipped");
            const std::string skipped = run % 2 == 0 ? std::string(run, '\0') : std::string(run, '\r');
            std::string bytes = "1\n" + skipped;
            bytes.append(130, kept).append(skipped).append("\n");
            EXPECT_EQ(all_pieces(bytes),
                      (std::vector<std::string>{"1\n", std::string(127, kept), std::string(3, kept) + "\n"}));
            start(bytes);
            EXPECT_TRUE(skip_pieces(2));
            EXPECT_TRUE(read_piece());
            EXPECT_EQ(std::string(line_buffer), std::string(3, kept) + "\n");
        }
    }
}

// A lone kept byte after a wholly skipped chunk, before 128 or more skipped
// bytes: wherever it falls in the widest window, it starts a piece, read or
// passed.
TEST(Pieces, ALoneByteBetweenSkippedRunsIsKept)
{
    const std::string ys(127, 'y');
    for (std::size_t lead = 0; lead < 200; ++lead) {
        SCOPED_TRACE(std::to_string(lead) + " NUL before the byte");
        const std::string bytes = "2\n" + std::string(lead, '\0') + "x" + std::string(128, '\0') + ys + "\n";
        EXPECT_EQ(all_pieces(bytes), (std::vector<std::string>{"2\n", "x" + ys.substr(1), "y\n"}));
        start(bytes);
        EXPECT_TRUE(read_piece());
        EXPECT_TRUE(skip_pieces(1));
        EXPECT_TRUE(read_piece());
        EXPECT_STREQ(line_buffer, "y\n");
    }
}

// A run of skipped bytes that ends the list, of every length around the
// widest window: passing it must stop at the list's end. The reader's block
// is first filled with NUL (and what the cases leave past their end is NUL
// or CR), so that a pass that looked past the end would find more to pass
// there and run off the block, even without sanitizers.
TEST(Pieces, ASkippedRunThatEndsTheListIsPassedNoFurther)
{
    all_pieces(std::string(65536, '\0'));
    for (std::size_t run = 0; run <= 200; ++run) {
        for (const char skipped : {'\0', '\r'}) {
            SCOPED_TRACE(std::to_string(run) + (skipped == '\0' ? " NUL" : " CR") + " after the last byte");
            const std::string bytes = "1\nx" + std::string(run, skipped);
            EXPECT_EQ(all_pieces(bytes), (std::vector<std::string>{"1\n", "x"}));
            start(bytes);
            EXPECT_TRUE(skip_pieces(1));
            EXPECT_TRUE(read_piece());
            EXPECT_STREQ(line_buffer, "x");
            EXPECT_FALSE(read_piece());
        }
    }
}

TEST(Pieces, LongRunsOfSkippedBytesBeforeAndInsideAPiece)
{
    const std::string filler = std::string(300000, '\0') + std::string(300001, '\r');
    EXPECT_EQ(all_pieces("1\n" + filler + "en" + filler + "d\n"), (std::vector<std::string>{"1\n", "end\n"}));
    start("1\n" + filler + "en" + filler + "d\n");
    EXPECT_TRUE(skip_pieces(1));
    EXPECT_TRUE(read_piece());
    EXPECT_STREQ(line_buffer, "end\n");
}

}  // namespace
