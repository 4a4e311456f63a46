/* Layout of the HEXW test program in the board's 768 KB program ROM: vectors
   at 0, code and constants after them, the four 8 KB banks of the chip's
   range at 0x80000, the byte the factory reset copies at 0x1006E; variables
   and the stack in work RAM below the game's own locations. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  .factory 0x1006E : { KEEP(*(.factory)) }
  .banks 0x80000 : { KEEP(*(.banks)) }
  ASSERT(SIZEOF(.banks) == 0x8000, "the chip's range holds four 8 KB banks")
  .data 0x400000 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  ASSERT(_data_rom + SIZEOF(.data) <= 0x1006E, "program code reaches the factory byte")
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  ASSERT(_ebss <= 0x400800, "variables reach the stack")
  _stack_top = 0x400B80;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
