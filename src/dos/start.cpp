// The program's start: a .COM image loaded at 100h of its segment, its stack
// at the segment's top. This refuses a processor older than a 386, zeroes
// the bss, which DOS leaves as it was,
// splits the command tail into words, expands wildcard patterns among them,
// runs main and exits with its status.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "int21.h"

extern "C" {
extern unsigned char dos_psp[256];  // at offset 0 of the segment (com.ld)
int main(int argc, char* argv[]);
void dos_setup();
int dos_argc = 0;
char** dos_argv = nullptr;
}

// First the processor: the rest is 386 code, which an 8086, 8088, 80186 or
// 286 would take for other instructions and run astray. The check is 8086
// code (the assembler holds it to that): FLAGS bits 12-15 stay set on an
// 8086 and an 80186, and stay clear on a 286 in real mode; a 386 lets them
// change. Below a 386, a message and status 1, through DOS.
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "  .code16\n"
    "  .arch i8086\n"
    "_start:\n"
    "  pushfw\n"
    "  popw %ax\n"
    "  movw %ax, %dx\n"  // the flags as DOS left them
    "  andw $0x0FFF, %ax\n"
    "  pushw %ax\n"
    "  popfw\n"
    "  pushfw\n"
    "  popw %ax\n"
    "  andw $0xF000, %ax\n"
    "  cmpw $0xF000, %ax\n"
    "  je too_old\n"
    "  movw %dx, %ax\n"
    "  orw $0x7000, %ax\n"
    "  pushw %ax\n"
    "  popfw\n"
    "  pushfw\n"
    "  popw %ax\n"
    "  pushw %dx\n"
    "  popfw\n"
    "  testw $0x7000, %ax\n"
    "  jnz a_386\n"
    "too_old:\n"
    "  movw $0x4000, %ax\n"
    "  movw $2, %bx\n"
    "  movw $too_old_end - too_old_message, %cx\n"
    "  movw $too_old_message, %dx\n"
    "  int $0x21\n"
    "  movw $0x4C01, %ax\n"
    "  int $0x21\n"
    "too_old_message:\n"
    "  .ascii \"pickone: Needs a 386 or later\\r\\n\"\n"
    "too_old_end:\n"
    "  .arch i386\n"
    "  .code16gcc\n"
    "a_386:\n"
    "  cld\n"
    "  movzwl %sp, %esp\n"  // the compiler addresses the stack through ESP
    "  movl $__bss_start, %edi\n"
    "  movl $__bss_end, %ecx\n"
    "  subl %edi, %ecx\n"
    "  xorl %eax, %eax\n"
    "  rep stosb\n"
    "  calll dos_setup\n"
    "  pushl dos_argv\n"
    "  pushl dos_argc\n"
    "  calll main\n"
    "  pushl %eax\n"
    "  calll exit\n"
    ".text\n");

namespace {

// The command tail holds at most 127 characters; a pattern may expand to
// many names. Both fit here, or the run ends with a message.
constexpr int most_words = 1024;
char* words[most_words + 1];
char tail_copy[128];
char names[16384];
size_t names_used = 0;

[[noreturn]] void too_many()
{
    fputs("pickone: Too many file names\n", stderr);
    exit(EXIT_FAILURE);
}

void add_word(char* word)
{
    if (dos_argc == most_words)
        too_many();
    words[dos_argc++] = word;
}

char* keep_name(const char* directory, size_t directory_length, const char* name)
{
    const size_t length = strlen(name);
    if (names_used + directory_length + length + 1 > sizeof names)
        too_many();
    char* kept = names + names_used;
    memcpy(kept, directory, directory_length);
    memcpy(kept + directory_length, name, length + 1);
    names_used += directory_length + length + 1;
    return kept;
}

// The find functions' data area: the name found is at 1Eh.
unsigned char find_data[128];

// A pattern becomes the names of the files it matches, in the directory's
// order, each with the pattern's directory in front; matching none, it is
// dropped.
void expand(char* pattern)
{
    size_t directory_length = 0;
    for (size_t i = 0; pattern[i] != '\0'; ++i)
        if (pattern[i] == '\\' || pattern[i] == '/' || pattern[i] == ':')
            directory_length = i + 1;
    dos_registers r{0x1A00, 0, 0, offset_of(find_data), 0, 0, false};
    int21(r);
    r = dos_registers{0x4E00, 0, 0, offset_of(pattern), 0, 0, false};  // normal and read-only files
    for (int21(r); !r.carry; int21(r)) {
        add_word(keep_name(pattern, directory_length, reinterpret_cast<const char*>(find_data + 0x1E)));
        r = dos_registers{0x4F00, 0, 0, 0, 0, 0, false};
    }
}

}  // namespace

extern "C" void dos_setup()
{
    // Keep the one 64 KiB segment and give the rest back, so that a
    // command run with -c has memory to load in.
    // (ES holds the PSP's segment, as DOS starts a .COM program.)
    dos_registers r{0x4A00, 0x1000, 0, 0, 0, 0, false};
    int21(r);

    // Word 0 is the program's name, which pickone never shows.
    static char name[] = "PICKONE";
    add_word(name);

    // The tail at 80h: its length, its characters, a CR.
    const unsigned char* psp_tail = dos_psp + 0x80;
    size_t length = psp_tail[0] < 127 ? psp_tail[0] : 127;
    memcpy(tail_copy, psp_tail + 1, length);
    tail_copy[length] = '\0';

    // Words are split at blanks and tabs; double quotes keep blanks in a
    // word and are dropped. A quoted word, or one that begins with '-', is
    // never a pattern.
    char* p = tail_copy;
    char* out = tail_copy;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        char* word = out;
        bool quoted = false, inside = false, wild = false;
        for (; *p != '\0' && (inside || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"') {
                quoted = true;
                inside = !inside;
                continue;
            }
            wild = wild || *p == '*' || *p == '?';
            *out++ = *p;
        }
        const bool ended_at_blank = *p != '\0';
        *out++ = '\0';  // never past p: each word loses at least its blank
        if (ended_at_blank)
            ++p;
        if (wild && !quoted && word[0] != '-')
            expand(word);
        else
            add_word(word);
    }
    words[dos_argc] = nullptr;
    dos_argv = words;
}
