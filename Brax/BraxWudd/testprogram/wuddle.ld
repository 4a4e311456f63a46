/* Layout of the WUDDLE test program in the board's 512 KB program ROM:
   vectors at 0, code and constants after them; variables in work RAM from
   0xFFB000 and the stack below 0xFFD000, clear of the work-RAM places the
   board's driver reads (0xFFD046, 0xFFDC3C-0xFFDC73, 0xFFFF22-0xFFFF71). */
OUTPUT_FORMAT("elf32-m68k")
ENTRY(_start)
SECTIONS
{
  .vectors 0x0 : { KEEP(*(.vectors)) }
  .text 0x400 : { KEEP(*(.start)) *(.text .text.*) *(.rodata .rodata.*) }
  ASSERT(. <= 0x7F000, "the program fits its ROM")
  .data 0xFFB000 : AT(ADDR(.text) + SIZEOF(.text)) { _data = .; *(.data .data.*) _edata = .; }
  _data_rom = LOADADDR(.data);
  .bss (NOLOAD) : { _bss = .; *(.bss .bss.* COMMON) _ebss = .; }
  ASSERT(_ebss <= 0xFFC000, "variables stay clear of the stack")
  _stack_top = 0xFFD000;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
