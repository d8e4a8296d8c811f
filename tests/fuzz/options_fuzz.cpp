// libFuzzer target for the option scanner: the input is a letter string and
// an argument vector, separated by NUL bytes; every scan starts afresh. Run it
// with -close_fd_mask=2: the scanner's reports would drown libFuzzer's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t most_words = 64;
    static char text[4096 + 2];
    if (size > 4096)
        return -1;
    std::memcpy(text, data, size);
    text[size] = '\0';
    text[size + 1] = '\0';

    // The first part is the letter string; the rest are the words after the name.
    const char* letters = text;
    char name[] = "pickone";
    char* words[most_words + 2] = {name};
    int count = 1;
    for (char* p = text + std::strlen(text) + 1; p < text + size + 1 && count <= static_cast<int>(most_words);
         p += std::strlen(p) + 1)
        words[count++] = p;
    words[count] = nullptr;

    option_index = 0;
    // Each call consumes a character or a word, or ends the scan.
    const std::size_t most_calls = size + static_cast<std::size_t>(count) + 2;
    std::size_t calls = 0;
    for (int option; (option = next_option(count, words, letters)) != -1;) {
        if (++calls > most_calls)
            std::abort();  // the scan did not end
        if (option_index < 1 || option_index > count)
            std::abort();
        if (option_argument != nullptr && option != '#' && std::strchr(letters, option) == nullptr)
            std::abort();  // only a named letter or a number takes an argument
    }
    if (option_index < 1 || option_index > count)
        std::abort();
    // A finished scan stays finished.
    if (next_option(count, words, letters) != -1)
        std::abort();
    return 0;
}
