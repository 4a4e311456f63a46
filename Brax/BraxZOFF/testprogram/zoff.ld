/* Layout of the ZOFF test program in the board's 256 KB program ROM: vectors
   at 0, code and constants after them; variables and the stack in the work
   RAM above the board's own locations. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  ASSERT(. <= 0x40000, "the program fits the program ROM")
  .data 0x3F8000 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  _stack_top = 0x3FFFF0;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
