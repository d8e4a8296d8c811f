#include "file_form.h"

#include <sys/stat.h>

#include "list_reader.h"
#include "pick.h"
#include "platform.h"

int16_t parse_count(const char* piece)
{
    const char* p = piece;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint16_t value = 0;  // wraps on overflow: the count is 16 bits
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    if (negative)
        value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

list_choice choose_list_entry(const char* name, char** entry)
{
    const int fd = open(name, list_open_flags);
    if (fd < 0)
        return list_choice::cannot_open;
    // A directory opens on POSIX but is no list: it is reported as one that
    // cannot be opened, as on DOS.
    struct stat status = {};
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(fd);
        return list_choice::cannot_open;
    }

    start_list(fd);
    bool chosen = false;
    if (read_piece()) {
        const int count = parse_count(line_buffer);
        chosen = count > 0 && skip_pieces(pick_index(count)) && read_piece();
    }
    close(fd);
    // A failed read is not taken for the end of the list: that would claim
    // success on an error.
    if (list_read_failed())
        return list_choice::cannot_read;
    if (!chosen)
        return list_choice::none;
    *entry = line_buffer;
    return list_choice::chosen;
}
