// Ending the program, and running a command through the command
// interpreter.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "command.h"
#include "exec.h"
#include "int21.h"

extern "C" unsigned char dos_psp[256];  // at offset 0 of the segment (com.ld)

namespace {

// The value of COMSPEC in the environment, whose segment the PSP names at
// 2Ch; false when it is not set or does not fit.
bool find_comspec(char* value, size_t size)
{
    const uint16_t environment = static_cast<uint16_t>(dos_psp[0x2C] | dos_psp[0x2D] << 8);
    static const char name[] = "COMSPEC=";
    for (uint16_t at = 0; far_byte(environment, at) != 0 && at < 0x8000;) {
        size_t matched = 0;
        while (name[matched] != '\0' &&
               far_byte(environment, static_cast<uint16_t>(at + matched)) == name[matched])
            ++matched;
        uint16_t end = at;
        while (far_byte(environment, end) != 0)
            ++end;
        if (name[matched] == '\0') {
            const size_t length = static_cast<size_t>(end - at) - matched;
            if (length + 1 > size)
                return false;
            for (size_t i = 0; i < length; ++i)
                value[i] = static_cast<char>(far_byte(environment, static_cast<uint16_t>(at + matched + i)));
            value[length] = '\0';
            return true;
        }
        at = static_cast<uint16_t>(end + 1);
    }
    return false;
}

char switch_character()
{
    dos_registers r{0x3700, 0, 0, 0, 0, 0, false};
    int21(r);
    const char c = static_cast<char>(r.dx & 0xFF);
    return r.carry || (r.ax & 0xFF) == 0xFF || c == '\0' ? '/' : c;
}

}  // namespace

extern "C" {

void exit(int status)
{
    fflush(stdout);
    fflush(stderr);
    dos_registers r{static_cast<uint16_t>(0x4C00 | (status & 0xFF)), 0, 0, 0, 0, 0, false};
    int21(r);
    __builtin_unreachable();
}
}

int run_command(const char* command)
{
    // The tail: its length, the switch character, "C ", the command, a CR,
    // in at most 128 bytes.
    constexpr size_t longest = 123;
    const size_t length = strlen(command);
    if (length > longest) {
        errno = E2BIG;
        return -1;
    }
    char tail[128];
    tail[0] = static_cast<char>(length + 3);
    tail[1] = switch_character();
    tail[2] = 'C';
    tail[3] = ' ';
    memcpy(tail + 4, command, length);
    tail[4 + length] = '\r';

    char interpreter[128];
    if (!find_comspec(interpreter, sizeof interpreter))
        memcpy(interpreter, "/command.com", sizeof "/command.com");

    return dos_exec(interpreter, tail, 0);
}

extern "C" {

namespace {

// EXEC's parameter block: the environment's segment (0, the program's own),
// then far pointers to the command tail and the two FCBs.
uint16_t exec_block[7];
uint16_t saved_sp;

}  // namespace

int dos_exec(const char* program, const char* tail, uint16_t environment)
{
    const uint16_t segment = program_segment();
    exec_block[0] = environment;
    exec_block[1] = offset_of(tail);
    exec_block[2] = segment;
    exec_block[3] = 0x5C;
    exec_block[4] = segment;
    exec_block[5] = 0x6C;
    exec_block[6] = segment;

    fflush(stdout);
    fflush(stderr);
    // Early DOS keeps no register across EXEC but CS and IP: the stack and
    // the segments are restored from CS.
    uint16_t ax = 0x4B00;
    uint16_t bx = offset_of(exec_block);
    uint16_t dx = offset_of(program);
    bool carry;
    asm volatile("push %%ebp\n\t"
                 "mov %%sp, %%cs:%[saved]\n\t"
                 "int $0x21\n\t"
                 "mov %%cs, %%bx\n\t"
                 "cli\n\t"
                 "mov %%bx, %%ss\n\t"
                 "mov %%cs:%[saved], %%sp\n\t"
                 "sti\n\t"
                 "mov %%bx, %%ds\n\t"
                 "mov %%bx, %%es\n\t"
                 "pop %%ebp"
                 : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry), [saved] "+m"(saved_sp)
                 :
                 : "cx", "si", "di", "memory");
    if (carry) {
        errno = ENOENT;
        return -1;
    }
    dos_registers code{0x4D00, 0, 0, 0, 0, 0, false};
    int21(code);
    return code.ax & 0xFF;
}
}
