| Vectors of the WUDDLE test program, the scan-line interrupt (level 1) and
| the sound board's reply interrupt (level 2) (start-up: startup.S).

        .global _main_sr
        .set    _main_sr, 0x2000        | every level may interrupt main

        .section .vectors,"a"
        .long   _stack_top              | initial stack pointer
        .long   _start                  | initial program counter
        .rept   22
        .long   ignore                  | exceptions the board never raises
        .endr
        .long   ignore                  | spurious interrupt
        .long   level1                  | level 1: the scan-line interrupt
        .long   level2                  | level 2: a sound reply
        .rept   5
        .long   ignore                  | levels 3 to 7
        .endr

        .text
level1:
        movem.l %d0-%d1/%a0-%a1,-(%sp)
        jsr     line_interrupt
        movem.l (%sp)+,%d0-%d1/%a0-%a1
        rte

level2:
        movem.l %d0-%d1/%a0-%a1,-(%sp)
        jsr     reply_interrupt
        movem.l (%sp)+,%d0-%d1/%a0-%a1
        rte
