// The messages, at this build's buffer size and at DOS's: whole, and in one
// write while they fit, which standard error as a socket that keeps writes
// apart can tell.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "message.h"

namespace {

// What the call wrote to standard error, a write at a time.
std::vector<std::string> writes_of(const std::function<void()>& call)
{
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(ends[1], 2);
    call();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(ends[1]);
    std::vector<std::string> writes;
    char bytes[1 << 16];
    for (ssize_t got; (got = recv(ends[0], bytes, sizeof bytes, 0)) > 0;)
        writes.emplace_back(bytes, static_cast<std::size_t>(got));
    close(ends[0]);
    return writes;
}

std::string joined(const std::vector<std::string>& writes)
{
    std::string all;
    for (const std::string& piece : writes)
        all += piece;
    return all;
}

constexpr std::size_t buffer_size = PICKONE_MESSAGE_SIZE;

// A message of 22 characters around the name, as a list that cannot be
// opened has: the longest that fits leaves room for the NUL.
TEST(Messages, NamesAroundTheBufferSize)
{
    const std::size_t fits = buffer_size - 23;
    for (const std::size_t length :
         {std::size_t{1}, fits - 1, fits, fits + 1, fits + 12, fits + 22, fits + 23, 3 * buffer_size}) {
        SCOPED_TRACE("a name of " + std::to_string(length));
        const std::string name(length, 'n');
        const auto writes = writes_of([&] { write_message("pickone: Cannot ", "open ", name.c_str()); });
        EXPECT_EQ(joined(writes), "pickone: Cannot open " + name + "\n");
        EXPECT_EQ(writes.size(), length <= fits ? 1u : 4u);
    }
}

// The usage text, a line a piece as pickone writes it.
TEST(Messages, TheUsageText)
{
    std::ifstream file(PICKONE_USAGE_FILE, std::ios::binary);
    const std::string usage{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(usage.empty());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < usage.size();) {
        const std::size_t end = usage.find('\n', at);
        lines.push_back(usage.substr(at, end - at + 1));
        at = end + 1;
    }
    std::vector<const char*> pieces;
    pieces.reserve(lines.size() + 1);
    for (const std::string& line : lines)
        pieces.push_back(line.c_str());
    pieces.push_back(nullptr);
    const auto writes = writes_of([&] { write_pieces(pieces.data()); });
    EXPECT_EQ(joined(writes), usage);
    EXPECT_EQ(writes.size(), usage.size() < buffer_size ? 1u : lines.size());
}

}  // namespace
