// DOS's services, INT 21h, as the layer calls them. In a .COM program every
// segment register holds the one segment, so an offset is a whole address.
#ifndef PICKONE_DOS_INT21_H
#define PICKONE_DOS_INT21_H

#include <stdint.h>

// The registers going into one call and coming out of it.
struct dos_registers {
    uint16_t ax, bx, cx, dx, si, di;
    bool carry;  // set: the call failed, and ax holds DOS's error code
};

inline void int21(dos_registers& r)
{
    asm volatile("int $0x21"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di), "=@ccc"(r.carry)
                 :
                 : "memory");
}

// The offset of an object in the program's segment.
inline uint16_t offset_of(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// The program's segment, which is also its PSP's.
inline uint16_t program_segment()
{
    uint16_t segment;
    asm("mov %%cs, %0" : "=r"(segment));
    return segment;
}

// A byte of another segment's memory (the environment's), through FS, which
// the compiler never uses.
inline unsigned char far_byte(uint16_t segment, uint16_t offset)
{
    unsigned char byte;
    asm volatile("mov %1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(byte) : "r"(segment), "b"(offset));
    return byte;
}

#endif
