// RUNTEST.COM, the DOS tests' helper: COMMAND.COM cannot redirect standard
// error, so this runs a program with handles 1 and 2 on files of their own
// and writes its exit code to a third. It also makes what neither
// COMMAND.COM nor DOSBox can: a tail or an environment of the test's own, a
// closed handle 1, and DOS calls answered as another system would.
//
//   RUNTEST [+FLAGS] NAME PROGRAM TAIL
//       NAME.OUT, NAME.ERR: the program's output; NAME.ST: its exit code,
//       or "exec failed"; NAME.RAN: what the stand-in interpreter
//       (SHOWTAIL.COM) received, when it ran. FLAGS are letters:
//         t  the tail is NAME.TAI's bytes, not the rest of this line
//         e  the environment is NAME.ENV's bytes: strings, each ended by a
//            NUL, and a NUL after the last
//         c  handle 1 closed, as a parent may leave it
//         d  run from the folder \DOS, not the root (PROGRAM's path then
//            starts from there)
//       and INT 21h, hooked while the program runs, answers for DOS:
//         w  a full disk: a write to handle 1 writes half of what it is
//            given and reports no error
//         r  a failing disk: a read from a file (handle 5 on) fails, with
//            error 1Eh (read fault)
//         n  MS-DOS's NUL, which DOSBox's is not: a read from a character
//            device gives end of file
//         s  a switch character of '-' (3700h answers it)
//         m  a run at midnight: the first date read gives 1991-03-15, every
//            later one 1991-03-16, and the time is 00:00:00
//       NAME.CLK: DOS's date and time when the program ended, as -t writes
//       them. The program starts on the clock -t kept, when it kept one.
//   RUNTEST -t FILE             sets the clock back to the start of its
//       two-second step, keeps that in \STEP.TIK for the cases after it, and
//       writes the date and time to FILE, "YYYY-MM-DD HH:MM:SS": each case
//       then starts at the same clock, however long the batch runs.
//
// The program's tail is this program's own after PROGRAM, byte for byte, so
// that pickone splits and expands it itself. The program starts with FLAGS
// bits 12-15 clear, as a real DOS starts it, where DOSBox would leave them
// set: its EXEC hands the caller's FLAGS on, so they are cleared for it.
#include <stddef.h>
#include <stdint.h>

#include "exec.h"
#include "int21.h"

extern "C" {
extern unsigned char dos_psp[256];

// The hook's state, named for the hook below.
uint16_t runtest_old_vector[2];  // offset, segment
unsigned char runtest_short_write, runtest_read_fault, runtest_device_end, runtest_switch_dash,
    runtest_midnight;
unsigned char runtest_dates_read;
}

// The INT 21h hook. It runs on the caller's stack with the caller's DS, so
// it reaches its state through CS. An answer of its own returns with the
// carry set or clear and the caller's other flags; every other call goes on
// to DOS as it came, but for a halved write.
asm(".text\n"
    "runtest_hook:\n"
    "  cmpb $0x40, %ah\n"
    "  je 40f\n"
    "  cmpb $0x3F, %ah\n"
    "  je 30f\n"
    "  cmpw $0x3700, %ax\n"
    "  je 37f\n"
    "  cmpb $0x2A, %ah\n"
    "  je 2f\n"
    "  cmpb $0x2C, %ah\n"
    "  je 3f\n"
    "9:\n"
    "  ljmpw *%cs:runtest_old_vector\n"
    "40:\n"
    "  cmpb $0, %cs:runtest_short_write\n"
    "  je 9b\n"
    "  cmpw $1, %bx\n"
    "  jne 9b\n"
    "  shrw $1, %cx\n"
    "  jmp 9b\n"
    "30:\n"
    "  cmpb $0, %cs:runtest_read_fault\n"
    "  je 31f\n"
    "  cmpw $5, %bx\n"
    "  jb 9b\n"
    "  movw $0x1E, %ax\n"
    "  sti\n"
    "  stc\n"
    "  lretw $2\n"
    "31:\n"
    "  cmpb $0, %cs:runtest_device_end\n"
    "  je 9b\n"
    "  pushw %ax\n"
    "  pushw %dx\n"
    "  movw $0x4400, %ax\n"  // the handle's device information
    "  pushfw\n"
    "  lcallw *%cs:runtest_old_vector\n"
    "  testb $0x80, %dl\n"
    "  popw %dx\n"
    "  popw %ax\n"
    "  jz 9b\n"
    "  xorw %ax, %ax\n"
    "  jmp 8f\n"
    "37:\n"
    "  cmpb $0, %cs:runtest_switch_dash\n"
    "  je 9b\n"
    "  movb $0x2D, %dl\n"
    "  xorb %al, %al\n"
    "  jmp 8f\n"
    "2:\n"
    "  cmpb $0, %cs:runtest_midnight\n"
    "  je 9b\n"
    "  movw $1991, %cx\n"
    "  movw $0x030F, %dx\n"
    "  movb $5, %al\n"  // a Friday
    "  cmpb $0, %cs:runtest_dates_read\n"
    "  je 21f\n"
    "  movw $0x0310, %dx\n"
    "  movb $6, %al\n"
    "21:\n"
    "  movb $1, %cs:runtest_dates_read\n"
    "  jmp 8f\n"
    "3:\n"
    "  cmpb $0, %cs:runtest_midnight\n"
    "  je 9b\n"
    "  xorw %cx, %cx\n"
    "  xorw %dx, %dx\n"
    "8:\n"
    "  sti\n"
    "  clc\n"
    "  lretw $2\n");

namespace {

void hook_int21()
{
    asm volatile("pushw %%es\n\t"
                 "movw $0x3521, %%ax\n\t"
                 "int $0x21\n\t"
                 "movw %%bx, runtest_old_vector\n\t"
                 "movw %%es, runtest_old_vector+2\n\t"
                 "popw %%es\n\t"
                 "movw $0x2521, %%ax\n\t"
                 "movw $runtest_hook, %%dx\n\t"
                 "int $0x21"
                 :
                 :
                 : "ax", "bx", "dx", "memory");
}

void unhook_int21()
{
    asm volatile("pushw %%ds\n\t"
                 "movw $0x2521, %%ax\n\t"
                 "ldsw runtest_old_vector, %%dx\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 :
                 :
                 : "ax", "dx", "memory");
}

int create(const char* name)
{
    dos_registers r{0x3C00, 0, 0, offset_of(name), 0, 0, false};
    int21(r);
    return r.carry ? -1 : r.ax;
}

void close_handle(int handle)
{
    dos_registers r{0x3E00, static_cast<uint16_t>(handle), 0, 0, 0, 0, false};
    int21(r);
}

void write_file(const char* name, const char* text, size_t length)
{
    const int handle = create(name);
    if (handle < 0)
        return;
    dos_registers r{
        0x4000, static_cast<uint16_t>(handle), static_cast<uint16_t>(length), offset_of(text), 0, 0, false};
    int21(r);
    close_handle(handle);
}

// At most size bytes of a file; 0 when it cannot be read.
size_t read_file(const char* name, char* buffer, size_t size)
{
    dos_registers r{0x3D00, 0, 0, offset_of(name), 0, 0, false};
    int21(r);
    if (r.carry)
        return 0;
    const uint16_t handle = r.ax;
    r = dos_registers{0x3F00, handle, static_cast<uint16_t>(size), offset_of(buffer), 0, 0, false};
    int21(r);
    close_handle(handle);
    return r.carry ? 0 : r.ax;
}

// Handle to onto target, as DOS's force-duplicate does.
void force(int handle, int target)
{
    dos_registers r{0x4600, static_cast<uint16_t>(handle), static_cast<uint16_t>(target), 0, 0, 0, false};
    int21(r);
}

uint16_t read_flags()
{
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
    return flags;
}

void write_flags(uint16_t flags) { asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "cc"); }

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

char name[80];
char file[96];

// NAME with suffix (".OUT"), in file.
const char* name_with(const char* suffix)
{
    size_t n = 0;
    for (; name[n] != '\0'; ++n)
        file[n] = name[n];
    for (size_t i = 0; (file[n + i] = suffix[i]) != '\0'; ++i) {
    }
    return file;
}

// DOS's date and time, "YYYY-MM-DD HH:MM:SS", into text; its length.
size_t clock_text(char* text)
{
    dos_registers date{0x2A00, 0, 0, 0, 0, 0, false};
    int21(date);
    dos_registers clock{0x2C00, 0, 0, 0, 0, 0, false};
    int21(clock);
    char* p = text;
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
    return static_cast<size_t>(p - text);
}

// The BIOS's count of timer ticks since midnight, from which DOS tells the
// time (INT 1Ah).
uint32_t read_ticks()
{
    uint16_t high, low;
    asm volatile("xorb %%ah, %%ah\n\tint $0x1A" : "=c"(high), "=d"(low) : : "ax", "memory");
    return static_cast<uint32_t>(high) << 16 | low;
}

void write_ticks(uint32_t ticks)
{
    asm volatile("movb $1, %%ah\n\tint $0x1A"
                 :
                 : "c"(static_cast<uint16_t>(ticks >> 16)), "d"(static_cast<uint16_t>(ticks))
                 : "ax", "memory");
}

// The two-second steps since midnight, by DOS's clock.
unsigned clock_step()
{
    dos_registers clock{0x2C00, 0, 0, 0, 0, 0, false};
    int21(clock);
    return (clock.cx >> 8) * 1800u + (clock.cx & 0xFF) * 30u + (clock.dx >> 8) / 2u;
}

const char step_file[] = "\\STEP.TIK";

// Sets the clock to the first tick of its step, and a tick more: a tick of
// the timer during the search leaves it one short at worst.
uint32_t start_of_step()
{
    uint32_t ticks = read_ticks();
    const unsigned step = clock_step();
    for (; ticks > 0; --ticks) {
        write_ticks(ticks - 1);
        if (clock_step() != step)
            break;
    }
    write_ticks(ticks + 1);
    return ticks + 1;
}

// An environment starts on a paragraph, and is passed as its segment.
alignas(16) char environment[1024];
const char ran_file[] = "\\RAN.BIN";  // SHOWTAIL.COM's

}  // namespace

int main(int, char**)
{
    const char* tail = reinterpret_cast<const char*>(dos_psp + 0x81);
    const char* end = tail + dos_psp[0x80];
    char flags[16] = "", program[80];
    tail = next_word(tail, end, name);
    if (name[0] == '+') {
        for (size_t i = 0; i + 1 < sizeof flags && (flags[i] = name[i + 1]) != '\0'; ++i) {
        }
        tail = next_word(tail, end, name);
    }
    tail = next_word(tail, end, program);

    if (name[0] == '-' && name[1] == 't') {
        const uint32_t ticks = start_of_step();
        write_file(step_file, reinterpret_cast<const char*>(&ticks), sizeof ticks);
        char text[20];
        write_file(program, text, clock_text(text));
        return 0;
    }

    char child_tail[129];
    size_t length = static_cast<size_t>(end - tail);
    for (size_t i = 0; i < length; ++i)
        child_tail[1 + i] = tail[i];
    uint16_t environment_segment = 0;
    bool close_output = false, injected = false, in_folder = false;
    for (const char* flag = flags; *flag != '\0'; ++flag) {
        switch (*flag) {
        case 't':
            length = read_file(name_with(".TAI"), child_tail + 1, 127);
            break;
        case 'e':
            read_file(name_with(".ENV"), environment, sizeof environment - 2);
            environment_segment = static_cast<uint16_t>(program_segment() + offset_of(environment) / 16);
            break;
        case 'c':
            close_output = true;
            break;
        case 'd':
            in_folder = true;
            break;
        case 'w':
            runtest_short_write = 1;
            injected = true;
            break;
        case 'r':
            runtest_read_fault = 1;
            injected = true;
            break;
        case 'n':
            runtest_device_end = 1;
            injected = true;
            break;
        case 's':
            runtest_switch_dash = 1;
            injected = true;
            break;
        case 'm':
            runtest_midnight = 1;
            injected = true;
            break;
        }
    }
    child_tail[0] = static_cast<char>(length);
    child_tail[1 + length] = '\r';

    uint32_t step_ticks = 0;
    const bool kept_step =
        read_file(step_file, reinterpret_cast<char*>(&step_ticks), sizeof step_ticks) == sizeof step_ticks;
    dos_registers remove{0x4100, 0, 0, offset_of(ran_file), 0, 0, false};
    int21(remove);
    const int saved_output = duplicate(1), saved_error = duplicate(2);
    for (int handle = 1; handle <= 2; ++handle) {
        const int opened = create(name_with(handle == 1 ? ".OUT" : ".ERR"));
        force(opened, handle);
        close_handle(opened);
    }
    if (close_output)
        close_handle(1);
    static const char folder[] = "\\DOS", root[] = "\\";
    dos_registers directory{0x3B00, 0, 0, offset_of(folder), 0, 0, false};
    if (in_folder)
        int21(directory);
    if (injected)
        hook_int21();
    if (kept_step)
        write_ticks(step_ticks);
    const uint16_t own_flags = read_flags();
    write_flags(own_flags & 0x0FFF);
    const int code = dos_exec(program, child_tail, environment_segment);
    write_flags(own_flags);
    if (injected)
        unhook_int21();
    char clock[20];
    const size_t clock_length = clock_text(clock);
    force(saved_output, 1);
    force(saved_error, 2);
    if (in_folder) {
        directory = dos_registers{0x3B00, 0, 0, offset_of(root), 0, 0, false};
        int21(directory);
    }

    dos_registers rename{0x5600, 0, 0, offset_of(ran_file), 0, offset_of(name_with(".RAN")), false};
    int21(rename);
    char text[12], *p = text;
    if (code < 0) {
        const char failed[] = "exec failed";
        for (const char* f = failed; *f != '\0'; ++f)
            *p++ = *f;
    } else {
        p = put_number(p, static_cast<unsigned>(code), code >= 100 ? 3 : code >= 10 ? 2 : 1);
    }
    write_file(name_with(".ST"), text, static_cast<size_t>(p - text));
    write_file(name_with(".CLK"), clock, clock_length);
    return 0;
}
