// SHOWTAIL.COM, the DOS tests' stand-in command interpreter: pickone -c runs
// it through COMSPEC, and it writes to \RAN.BIN the command tail it received
// as an interpreter reads it (the length byte, then the characters up to and
// with the first CR, never past the tail's 127), then its own path as DOS
// gave it, after the environment, so that a test sees which copy ran, then a
// NUL and FLAGS bits 12-15 as it was started with them, a hex digit: what
// pickone hands on to the commands it runs.
#include <stdint.h>

#include "int21.h"

extern "C" unsigned char dos_psp[256];

int main(int, char**)
{
    // As DOS left them: the start-up's processor check restores them.
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
    uint16_t length = 1;
    while (length < 128 && dos_psp[0x80 + length] != '\r')
        ++length;
    if (length < 128)
        ++length;  // the CR
    static const char ran_file[] = "\\RAN.BIN";
    dos_registers r{0x3C00, 0, 0, offset_of(ran_file), 0, 0, false};
    int21(r);
    if (r.carry)
        return 1;
    const uint16_t handle = r.ax;
    r = dos_registers{0x4000, handle, length, offset_of(dos_psp + 0x80), 0, 0, false};
    int21(r);
    // The environment's strings end with an empty one; a count and the
    // program's path follow.
    const uint16_t environment = static_cast<uint16_t>(dos_psp[0x2C] | dos_psp[0x2D] << 8);
    uint16_t at = 0;
    while (at < 0x7FFF && (far_byte(environment, at) != 0 || far_byte(environment, at + 1) != 0))
        ++at;
    char path[128];
    uint16_t path_length = 0;
    for (at = static_cast<uint16_t>(at + 4); path_length < sizeof path; ++path_length, ++at)
        if ((path[path_length] = static_cast<char>(far_byte(environment, at))) == '\0')
            break;
    r = dos_registers{0x4000, handle, path_length, offset_of(path), 0, 0, false};
    int21(r);
    const char high_bits[] = {'\0', "0123456789ABCDEF"[flags >> 12]};
    r = dos_registers{0x4000, handle, sizeof high_bits, offset_of(high_bits), 0, 0, false};
    int21(r);
    r = dos_registers{0x3E00, handle, 0, 0, 0, 0, false};
    int21(r);
    return 0;
}
