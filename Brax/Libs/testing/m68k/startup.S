| Start-up shared by the board programs' 68000 test programs: interrupts off,
| the stack, initialised variables copied from ROM (_data_rom to _data ..
| _edata), the rest cleared (.. _ebss), then main with the status register
| the program's crt0 names (_main_sr: its interrupt mask). Also `ignore`, the
| handler of exceptions the boards never raise. Its section goes first in
| each program's code, where the reset vector points.

        .section .start,"ax"
        .global _start, ignore
_start:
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
4:      move.w  #_main_sr,%sr
        jsr     main
5:      bra.s   5b

ignore: rte
