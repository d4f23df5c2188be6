/* QUIBMAKE.COM: one segment, the image from offset 0x100 (after the PSP),
   then the zeroed data, then the stack up to the segment's top. The build
   defines STACK_RESERVE: the deepest stack measured on the largest
   question file, with room to spare. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.dos_start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(2);
    __bss_end = .;
  }
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) }
}

/* The PSP stands at offset 0, where a pointer to it would look null. */
__psp = 0;
__stack_floor = __bss_end + STACK_RESERVE;
ASSERT(__image_end - 0x100 <= 0xFF00, "QUIBMAKE.COM is larger than a .COM can be")
ASSERT(__stack_floor <= 0xFFFE, "QUIBMAKE.COM, its data and its deepest stack do not fit 64 KiB")
