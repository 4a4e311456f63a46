/* Layout of the HOLMG test program in the board's 512 KB program ROM:
   vectors at 0, code and constants after them, the four 8 KB banks that the
   board copies to 0x30000 in the chip's range at 0x38000, the default option
   word at 0x40070; variables and the stack in work RAM. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  .banks 0x38000 : { KEEP(*(.banks)) }
  ASSERT(SIZEOF(.banks) == 0x8000, "the chip's range holds four 8 KB banks")
  .options 0x40070 : { KEEP(*(.options)) }
  .data 0x800000 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  ASSERT(_data_rom + SIZEOF(.data) <= 0x30000, "program code reaches the bank images")
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  ASSERT(_ebss <= 0x801800, "variables reach the stack")
  _stack_top = 0x802000;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
