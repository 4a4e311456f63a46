| Vectors of the ZOFF test program and the level-4 interrupt the board raises
| at every vertical blank (start-up: startup.S).

        .global _main_sr
        .set    _main_sr, 0x2000        | every level may interrupt main

#include "../../Libs/testing/m68k/vectors.inc"
        VECTORS l4=level4               | the vertical blank

        .text
level4: addq.w  #1,blanks
        rte
