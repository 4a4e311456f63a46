| Start-up of the HOLMG test program: vectors, the level-4 interrupt (start
| of the vertical blank), the level-6 interrupt (the sound board's reply), the
| four banks of the chip's range and the default option word.

        .global _main_sr
        .set    _main_sr, 0x2300        | level 4 and up may interrupt main

#include "../../Libs/testing/m68k/vectors.inc"
        VECTORS l4=level4, l6=level6    | the vertical blank, the sound board's reply

        .text

level4: addq.w  #1,blanks
        rte

level6: move.b  0x80300F,reply
        addq.w  #1,replies
        rte

| chip_read(address): MOVE.W (A0),D0, the read the board reports to its
| bank-switching chip.
        .global chip_read
chip_read:
        move.l  4(%sp),%a0
        move.w  (%a0),%d0
        rts

| Bank k of the chip's range: its signature word 0xB000 + 16 x set + k at
| offset 0x100, the rest zero.
        .section .banks,"a"
        .irp    k,0,1,2,3
        .fill   0x80,2,0
        .word   0xB000 + 16 * ROM_SET + \k
        .fill   0xF7F,2,0
        .endr

        .section .options,"a"
        .word   0x408F
