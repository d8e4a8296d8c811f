// RUNTEST.COM, the DOS tests' helper: COMMAND.COM cannot redirect standard
// error, so this runs a program with handles 1 and 2 on files of their own
// and writes its exit code to a third.
//
//   RUNTEST NAME PROGRAM TAIL   NAME.OUT, NAME.ERR: the program's output;
//                               NAME.ST: its exit code, or "exec failed"
//   RUNTEST -t FILE             FILE: DOS's date and time, "YYYY-MM-DD HH:MM:SS"
//
// The program's tail is this program's own after PROGRAM, byte for byte, so
// that pickone splits and expands it itself.
#include <stddef.h>
#include <stdint.h>

#include "exec.h"
#include "int21.h"

extern "C" unsigned char dos_psp[256];

namespace {

int create(const char* name)
{
    dos_registers r{0x3C00, 0, 0, offset_of(name), 0, 0, false};
    int21(r);
    return r.carry ? -1 : r.ax;
}

void write_file(const char* name, const char* text, size_t length)
{
    const int handle = create(name);
    if (handle < 0)
        return;
    dos_registers r{
        0x4000, static_cast<uint16_t>(handle), static_cast<uint16_t>(length), offset_of(text), 0, 0, false};
    int21(r);
    r = dos_registers{0x3E00, static_cast<uint16_t>(handle), 0, 0, 0, 0, false};
    int21(r);
}

// Handle to onto target, as DOS's force-duplicate does.
void force(int handle, int target)
{
    dos_registers r{0x4600, static_cast<uint16_t>(handle), static_cast<uint16_t>(target), 0, 0, 0, false};
    int21(r);
}

int duplicate(int handle)
{
    dos_registers r{0x4500, static_cast<uint16_t>(handle), 0, 0, 0, 0, false};
    int21(r);
    return r.ax;
}

char* put_number(char* out, unsigned value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        out[i] = static_cast<char>('0' + value % 10);
    return out + digits;
}

// The next word of text: its start in word, its end returned.
const char* next_word(const char* text, const char* end, char* word)
{
    while (text != end && *text == ' ')
        ++text;
    while (text != end && *text != ' ')
        *word++ = *text++;
    *word = '\0';
    return text;
}

}  // namespace

int main(int, char**)
{
    const char* tail = reinterpret_cast<const char*>(dos_psp + 0x81);
    const char* end = tail + dos_psp[0x80];
    char name[80], program[80], file[96];
    tail = next_word(tail, end, name);
    tail = next_word(tail, end, program);

    if (name[0] == '-' && name[1] == 't') {
        dos_registers date{0x2A00, 0, 0, 0, 0, 0, false};
        int21(date);
        dos_registers clock{0x2C00, 0, 0, 0, 0, 0, false};
        int21(clock);
        char text[20], *p = text;
        p = put_number(p, date.cx, 4);
        *p++ = '-';
        p = put_number(p, date.dx >> 8, 2);
        *p++ = '-';
        p = put_number(p, date.dx & 0xFF, 2);
        *p++ = ' ';
        p = put_number(p, clock.cx >> 8, 2);
        *p++ = ':';
        p = put_number(p, clock.cx & 0xFF, 2);
        *p++ = ':';
        p = put_number(p, clock.dx >> 8, 2);
        write_file(program, text, static_cast<size_t>(p - text));
        return 0;
    }

    char child_tail[128];
    const size_t length = static_cast<size_t>(end - tail);
    child_tail[0] = static_cast<char>(length);
    for (size_t i = 0; i < length; ++i)
        child_tail[1 + i] = tail[i];
    child_tail[1 + length] = '\r';

    size_t n = 0;
    while (name[n] != '\0')
        file[n] = name[n], ++n;
    const int saved_output = duplicate(1), saved_error = duplicate(2);
    for (int handle = 1; handle <= 2; ++handle) {
        const char* suffix = handle == 1 ? ".OUT" : ".ERR";
        for (size_t i = 0; i < 5; ++i)
            file[n + i] = suffix[i];
        const int opened = create(file);
        force(opened, handle);
        dos_registers r{0x3E00, static_cast<uint16_t>(opened), 0, 0, 0, 0, false};
        int21(r);
    }
    const int code = dos_exec(program, child_tail);
    force(saved_output, 1);
    force(saved_error, 2);

    const char* suffix = ".ST";
    for (size_t i = 0; i < 4; ++i)
        file[n + i] = suffix[i];
    char text[12], *p = text;
    if (code < 0) {
        const char failed[] = "exec failed";
        for (const char* f = failed; *f != '\0'; ++f)
            *p++ = *f;
    } else {
        p = put_number(p, static_cast<unsigned>(code), code >= 100 ? 3 : code >= 10 ? 2 : 1);
    }
    write_file(file, text, static_cast<size_t>(p - text));
    return 0;
}
