// The scanner against letter strings and argument vectors: each case lists
// what every call returns, with the option argument and option_index after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// What one next_option call must return and leave behind in option_argument and option_index.
struct Call {
    int result;
    const char* argument;  // nullptr: none
    // The index moves past a word as soon as its first letter is returned: for "-cf" it is 2 after
    // 'c' and still 2 after 'f'. An argument taken from the following word moves it one further,
    // to 3 for "-b" "val".
    int index_after;
};

struct Case {
    const char* letters;
    std::vector<std::string> words;  // word 0, the name, is added
    // Made in order within a single scan. The list may stop before the scan has returned -1, as
    // the "--" case does after one call.
    std::vector<Call> calls;
    const char* messages;  // all that the calls wrote to standard error
};

const Case cases[] = {
    // The driver's letters.
    {"cfh", {}, {{-1, nullptr, 1}}, ""},
    {"cfh", {"-cf", "x"}, {{'c', nullptr, 2}, {'f', nullptr, 2}, {-1, nullptr, 2}}, ""},
    {"cfh", {"-", "-c"}, {{-1, nullptr, 2}, {-1, nullptr, 2}}, ""},
    {"cfh", {"a", "-c"}, {{-1, nullptr, 1}, {-1, nullptr, 1}}, ""},
    {"cfh", {"--", "a"}, {{'?', nullptr, 2}}, "Unknown option - -\n"},
    {"cfh", {"-:"}, {{'?', nullptr, 2}}, "Unknown option - :\n"},
    {"cfh", {"-#"}, {{'?', nullptr, 2}}, "Unknown option - #\n"},
    {"cfh", {"-5"}, {{'?', nullptr, 2}}, "Unknown option - 5\n"},
    {"cfh", {"-xc"}, {{'?', nullptr, 2}, {'c', nullptr, 2}, {-1, nullptr, 2}}, "Unknown option - x\n"},
    {"cfh", {"-c", "-h", "a"}, {{'c', nullptr, 2}, {'h', nullptr, 3}, {-1, nullptr, 3}}, ""},
    // Option arguments.
    {"ab:", {"-bval"}, {{'b', "val", 2}, {-1, nullptr, 2}}, ""},
    {"ab:", {"-b", "val"}, {{'b', "val", 3}, {-1, nullptr, 3}}, ""},
    {"ab:", {"-b"}, {{'b', "", 2}, {-1, nullptr, 2}}, ""},
    {"ab:", {"-ab", "v"}, {{'a', nullptr, 2}, {'b', "v", 3}}, ""},
    {"ab:", {"-b", "-a"}, {{'b', "-a", 3}, {-1, nullptr, 3}}, ""},
    {"ab:", {"-:"}, {{'?', nullptr, 2}}, "Unknown option - :\n"},
    // Numeric options.
    {"a#", {"-12"}, {{'#', "12", 2}, {-1, nullptr, 2}}, ""},
    {"a#", {"-a7x", "y"}, {{'a', nullptr, 2}, {'#', "7x", 2}, {-1, nullptr, 2}}, ""},
    {"a#", {"-#"}, {{'?', nullptr, 2}}, "Unknown option - #\n"},
    {"a#", {"-0"}, {{'#', "0", 2}, {-1, nullptr, 2}}, ""},
    {"a#", {"-9x"}, {{'#', "9x", 2}, {-1, nullptr, 2}}, ""},
    {"a#", {"-/"}, {{'?', nullptr, 2}}, "Unknown option - /\n"},
    {"a#", {"-:"}, {{'?', nullptr, 2}}, "Unknown option - :\n"},
    // A digit that is a letter of its own is that letter, not a number.
    {"1#", {"-1"}, {{'1', nullptr, 2}, {-1, nullptr, 2}}, ""},
    {"1#", {"-12"}, {{'1', nullptr, 2}, {'#', "2", 2}, {-1, nullptr, 2}}, ""},
    // Lead characters.
    {"+ab", {"+a", "-b"}, {{'a', nullptr, 2}, {-1, nullptr, 2}}, ""},
    {"+ab", {"+", "+a"}, {{-1, nullptr, 2}}, ""},
    {"-ab", {"-a"}, {{'a', nullptr, 2}, {-1, nullptr, 2}}, ""},
    {"-ab", {"--"}, {{'?', nullptr, 2}}, "Unknown option - -\n"},
};

class Scanner : public testing::TestWithParam<Case> {};

TEST_P(Scanner, ReturnsEachOptionInTurn)
{
    const Case& c = GetParam();
    std::vector<std::string> storage{"pickone"};
    // The pointers collected below point into these strings, so storage must not grow after this.
    storage.insert(storage.end(), c.words.begin(), c.words.end());
    std::vector<char*> words;
    words.reserve(storage.size() + 1);
    for (std::string& word : storage)
        words.push_back(word.data());
    // Ends the vector as argv ends; count leaves it out.
    words.push_back(nullptr);
    const int count = static_cast<int>(storage.size());

    // The scanner's state outlives a test case, so each one has to restart it, or a hard end
    // reached in the case before would still hold.
    option_index = 0;
    testing::internal::CaptureStderr();
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
        const Call& expected = c.calls[i];
        SCOPED_TRACE("call " + std::to_string(i + 1));
        EXPECT_EQ(next_option(count, words.data(), c.letters), expected.result);
        // No argument and an empty one are different results: "-b" as the last word must give "",
        // not nullptr.
        if (expected.argument == nullptr)
            EXPECT_EQ(option_argument, nullptr);
        else
            EXPECT_STREQ(option_argument, expected.argument);
        EXPECT_EQ(option_index, expected.index_after);
    }
    // Also ends the capture, which is why the checks in the loop are EXPECTs that let the test run
    // on to here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(Table, Scanner, testing::ValuesIn(cases));

TEST(ScannerState, HardEndHoldsUntilIndexIsReset)
{
    char name[] = "pickone", lone[] = "-", option[] = "-c";
    char* words[] = {name, lone, option, nullptr};
    option_index = 0;
    EXPECT_EQ(next_option(3, words, "cfh"), -1);
    EXPECT_EQ(option_index, 2);
    // The hard end holds even when the index is moved back onto an option.
    option_index = 2;
    EXPECT_EQ(next_option(3, words, "cfh"), -1);

    // The same words with the option first, so that a scan still held by the earlier hard end
    // would return -1 instead of 'c'.
    char* fresh[] = {name, option, lone, nullptr};
    option_index = 0;
    EXPECT_EQ(next_option(3, fresh, "cfh"), 'c');
    EXPECT_EQ(next_option(3, fresh, "cfh"), -1);
    EXPECT_EQ(option_index, 3);
}

TEST(ScannerState, ResetInsideAWordStartsAgainAtWordOne)
{
    char name[] = "pickone", group[] = "-cf", operand[] = "x";
    char* words[] = {name, group, operand, nullptr};
    option_index = 0;
    EXPECT_EQ(next_option(3, words, "cfh"), 'c');
    option_index = 0;  // the cursor inside "-cf" must be dropped
    // A cursor left inside the group would give 'f' here.
    EXPECT_EQ(next_option(3, words, "cfh"), 'c');
    EXPECT_EQ(next_option(3, words, "cfh"), 'f');
    EXPECT_EQ(next_option(3, words, "cfh"), -1);
    // The operand "x" ended the scan without being consumed.
    EXPECT_EQ(option_index, 2);
}

}  // namespace
