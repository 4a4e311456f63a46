| Start-up shared by our 68000 test programs: the stack, initialised
| variables copied from ROM, cleared variables, interrupts of level 4 and up
| allowed, then main. `ignore` is the handler of what the boards never raise.
| The linker script gives _stack_top, _data_rom, _data, _edata and _ebss.

        .text
        .global _start, ignore
_start:
        move.w  #0x2700,%sr
        lea     _stack_top,%sp
        lea     _data_rom,%a0           | initialised variables from ROM
        lea     _data,%a1
        lea     _edata,%a2
1:      cmp.l   %a2,%a1
        bcc.s   2f
        move.b  (%a0)+,(%a1)+
        bra.s   1b
2:      lea     _ebss,%a2               | cleared variables
3:      cmp.l   %a2,%a1
        bcc.s   4f
        clr.b   (%a1)+
        bra.s   3b
4:      move.w  #0x2300,%sr             | level 4 and up may interrupt
        jsr     main
5:      bra.s   5b

ignore: rte
