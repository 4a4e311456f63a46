| Vectors of the ZOFF test program and the level-4 interrupt the board raises
| at every vertical blank (start-up: startup.S).

        .global _main_sr
        .set    _main_sr, 0x2000        | every level may interrupt main

        .section .vectors,"a"
        .long   _stack_top              | initial stack pointer
        .long   _start                  | initial program counter
        .rept   22
        .long   ignore                  | exceptions the board never raises
        .endr
        .long   ignore                  | spurious interrupt
        .long   ignore, ignore, ignore  | levels 1 to 3
        .long   level4                  | level 4: the vertical blank
        .long   ignore, ignore, ignore  | levels 5 to 7

        .text
level4: addq.w  #1,blanks
        rte
