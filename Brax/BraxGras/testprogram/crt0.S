| Vectors and interrupts of the GRAS test program: level 4 at the start of
| the vertical blank, level 6 the sound board's reply.

        .global _main_sr
        .set    _main_sr, 0x2300        | level 4 and up may interrupt main

        .section .vectors,"a"
        .long   _stack_top              | initial stack pointer
        .long   _start                  | initial program counter
        .rept   22
        .long   ignore                  | exceptions the board never raises
        .endr
        .long   ignore                  | spurious interrupt
        .long   ignore, ignore, ignore  | levels 1 to 3
        .long   level4                  | level 4: vertical blank
        .long   ignore                  | level 5
        .long   level6                  | level 6: the sound board's reply
        .long   ignore                  | level 7

        .text
level4: addq.w  #1,blanks
        rte

level6: move.b  0x260031,reply
        rte
