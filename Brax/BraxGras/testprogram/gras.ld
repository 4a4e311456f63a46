/* Layout of the GRAS test program in the board's 512 KB program ROM:
   vectors at 0, code and constants after them; variables and the stack in
   the work RAM above the alpha map. */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  .data 0x3F5000 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  ASSERT(_data_rom + SIZEOF(.data) <= 0x04BE00, "program code reaches the cheat byte")
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  ASSERT(_ebss <= 0x3F6000, "variables reach the stack")
  _stack_top = 0x3F7E00;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
