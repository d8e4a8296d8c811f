/* A .COM program: one segment, loaded at 100h after its PSP, code first.
   The bss follows the image; DOS does not zero it, the start-up does. The
   stack grows down from the top of the segment. */
OUTPUT_FORMAT(binary)
ENTRY(_start)
SECTIONS
{
    dos_psp = 0;
    . = 0x100;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.*) *(COMMON) }
    __bss_end = .;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
ASSERT(SIZEOF(.init_array) == 0, "no static constructor runs in a .COM program")
ASSERT(__bss_end <= 0xE000, "code, data and the block must leave 8 KiB of stack in the one segment")

