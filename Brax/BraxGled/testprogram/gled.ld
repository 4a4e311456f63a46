/* Layout of the GLEDDO test program in the board's program ROM: vectors at 0,
   code and constants after them, the ROM's byte for the EEPROM and the
   default option word at 0x1006E, the four 8 KB banks of the bank window at
   0x80000; variables and the stack in work RAM above the board's own
   locations and below the EEPROM work area. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  .options 0x1006E : { KEEP(*(.options)) }
  .banks 0x80000 : { KEEP(*(.banks)) }
  ASSERT(SIZEOF(.banks) == 0x8000, "the bank window holds four 8 KB banks")
  .data 0x400200 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  ASSERT(_data_rom + SIZEOF(.data) <= 0x1006E, "program code reaches the option words")
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  ASSERT(_ebss <= 0x401800, "variables reach the stack")
  _stack_top = 0x401E70;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
