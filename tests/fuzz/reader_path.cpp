// The piece reader built again inside a namespace of its own, READER_PATH,
// with the compares PICKONE_SIMD names, so that one fuzzer can run every
// path side by side. The headers the reader's units include come first,
// so that their guards keep them out of the namespace.
#include <cpuid.h>  // x86-64 only, where every path is built
#include <emmintrin.h>
#include <fcntl.h>
#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include "chunk_scan.h"
#include "list_reader.h"
#include "platform.h"

// NOLINTBEGIN(bugprone-suspicious-include): the point is to build them here
namespace READER_PATH {
#include "chunk_scan.cpp"
#include "list_reader.cpp"
}  // namespace READER_PATH
// NOLINTEND(bugprone-suspicious-include)
