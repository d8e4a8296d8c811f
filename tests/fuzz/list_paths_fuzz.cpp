// libFuzzer target: every path of the piece reader this processor has
// (scalar, SSE2, AVX2) on the same list bytes must read the same pieces, and
// passing pieces must land on the same one. Built with tiny blocks, so that
// the wide compares meet block ends and runs that straddle them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "reader_paths.h"

namespace {

struct reader_path {
    char* line_buffer;
    void (*start_list)(int);
    bool (*read_piece)();
    bool (*skip_pieces)(int);
};

const reader_path paths[] = {
    {scalar::line_buffer, scalar::start_list, scalar::read_piece, scalar::skip_pieces},
    {sse2::line_buffer, sse2::start_list, sse2::read_piece, sse2::skip_pieces},
    {widest::line_buffer, widest::start_list, widest::read_piece, widest::skip_pieces},
};

int list_fd = -1;
constexpr int most_pieces = 4096;
char pieces[most_pieces][piece_limit + 1];

void start(const reader_path& path)
{
    if (lseek(list_fd, 0, SEEK_SET) != 0)
        std::abort();
    path.start_list(list_fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    list_fd = memfd_create("list", 0);
    return list_fd < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(list_fd, 0) != 0 || pwrite(list_fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();

    // The scalar path reads the reference.
    start(paths[0]);
    int total = 0;
    while (total < most_pieces && paths[0].read_piece())
        std::memcpy(pieces[total++], paths[0].line_buffer, piece_limit + 1);

    const int places[] = {1, total / 2, total - 1, total, size > 0 ? data[0] % (total + 1) : 0};
    for (const reader_path& path : paths) {
        start(path);
        for (int i = 0; i < total; ++i)
            if (!path.read_piece() || std::strcmp(path.line_buffer, pieces[i]) != 0)
                std::abort();
        if (total < most_pieces && path.read_piece())
            std::abort();
        for (const int skipped : places) {
            if (skipped < 0 || skipped >= total)
                continue;
            start(path);
            if (!path.skip_pieces(skipped) || !path.read_piece() ||
                std::strcmp(path.line_buffer, pieces[skipped]) != 0)
                std::abort();
        }
    }
    return 0;
}
