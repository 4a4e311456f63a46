| The start of a 68000 test program: with interrupts masked, the stack, the
| initialised variables copied from ROM and the others cleared (symbols of
| the program's linker script); then `sr` and main.
| Use in a .S file: #include "startup68.h", then  START68 0x2000
        .macro  START68 sr
        move.w  #0x2700,%sr
        lea     _stack_top,%sp
        lea     _data_rom,%a0
        lea     _data,%a1
        lea     _edata,%a2
1:      cmp.l   %a2,%a1
        bcc.s   2f
        move.b  (%a0)+,(%a1)+
        bra.s   1b
2:      lea     _ebss,%a2
3:      cmp.l   %a2,%a1
        bcc.s   4f
        clr.b   (%a1)+
        bra.s   3b
4:      move.w  #\sr,%sr
        jsr     main
5:      bra.s   5b
        .endm
