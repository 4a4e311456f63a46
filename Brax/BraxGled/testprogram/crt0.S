| Vectors of the GLEDDO test program: the level-4 interrupt (start of the
| vertical blank), the level-6 interrupt (the sound board's reply), the ROM's
| option words and the four banks of the bank window.

        .global _main_sr
        .set    _main_sr, 0x2300        | level 4 and up may interrupt main

#include "../../Libs/testing/m68k/vectors.inc"
        VECTORS l4=level4, l6=level6    | the vertical blank, the sound board's reply

        .text

level4: addq.w  #1,blanks
        rte

level6: move.b  0xFC0001,reply
        addq.w  #1,replies
        rte

| The byte the factory reset copies into EEPROM byte 19, a spare byte, and
| the default option word: free play (bit 7), difficulty 2.
        .section .options,"a"
        .byte   0x5A, 0
        .word   0x0082

| Bank k of the window: its signature word 0xB000 + k at offset 0x100, the
| rest zero.
        .section .banks,"a"
        .irp    k,0,1,2,3
        .fill   0x80,2,0
        .word   0xB000 + \k
        .fill   0xF7F,2,0
        .endr
