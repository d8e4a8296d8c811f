// libFuzzer target for the line-list reader and the count parser: the input
// is the file's bytes. Reading piece by piece is the reference; passing
// pieces without copying them must land on the same piece. Built with tiny
// blocks, so that pieces and runs straddle them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "file_form.h"
#include "list_reader.h"

namespace {

int list_fd = -1;
constexpr int most_pieces = 4096;
char pieces[most_pieces][piece_limit + 1];

void start(const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(list_fd, 0) != 0 || pwrite(list_fd, data, size, 0) != static_cast<ssize_t>(size) ||
        lseek(list_fd, 0, SEEK_SET) != 0)
        std::abort();
    start_list(list_fd);
}

void check_piece(const char* piece)
{
    const std::size_t length = std::strlen(piece);
    if (length == 0 || length > static_cast<std::size_t>(piece_limit))
        std::abort();
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        if (c == '\r' || c == 0x1A || (c == '\n' && i + 1 != length))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    list_fd = memfd_create("list", 0);
    return list_fd < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    start(data, size);
    int total = 0;
    while (total < most_pieces && read_piece()) {
        check_piece(line_buffer);
        std::memcpy(pieces[total++], line_buffer, sizeof line_buffer);
    }
    if (total == most_pieces)
        return 0;
    if (total > 0) {
        const int count = parse_count(pieces[0]);
        if (count < -32768 || count > 32767)
            std::abort();
    }

    // Skip to a few places chosen by the input itself, and just past the end.
    const int places[] = {0, 1, total / 2, total - 1, total, total + 1, size > 0 ? data[0] % (total + 2) : 0};
    for (const int skipped : places) {
        if (skipped < 0)
            continue;
        start(data, size);
        if (skip_pieces(skipped) != (skipped <= total))
            std::abort();
        const bool more = read_piece();
        if (more != (skipped < total) || (more && std::strcmp(line_buffer, pieces[skipped]) != 0))
            std::abort();
    }
    return 0;
}
