/* Layout of the TIVVERY test program in the board's 1 MB program ROM:
   vectors at 0, code and constants after them, the sound-command routine at
   the address the board's sound hook watches, the four 8 KB banks of the
   banked ROM at 0x40000; variables and the stack in work RAM. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  ASSERT(. <= 0xF000, "program code reaches the board's hooked addresses")
  .soundhook 0x1A1FC : { KEEP(*(.soundhook)) }
  .banks 0x40000 : { KEEP(*(.banks)) }
  ASSERT(SIZEOF(.banks) == 0x8000, "the banked ROM is four 8 KB banks")
  .data 0x300000 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  _stack_top = 0x300000;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
