| Vectors of the TIVVERY test program, the level-4 interrupt (three line
| interrupts and the vertical blank each frame) and the routine at the board's
| sound-command address (start-up: startup.S).

        .global _main_sr
        .set    _main_sr, 0x2300        | level 4 and up may interrupt main

#include "../../Libs/testing/m68k/vectors.inc"
        VECTORS l4=level4               | line interrupts and the blank

        .text
| Bit 3 of 0x640000 is set during the vertical blank: count blanks only.
level4:
        btst    #3,0x640000
        beq.s   1f
        addq.w  #1,blanks
1:      rte

| play_sound(command): the board hands the command in D2 to its sample
| player when the instruction at 0x1A1FC runs.
        .global play_sound
play_sound:
        move.l  %d2,-(%sp)
        move.l  8(%sp),%d2
        jsr     sound_command
        move.l  (%sp)+,%d2
        rts

        .section .soundhook,"ax"
sound_command:
        move.w  2(%pc,%d2.w),%d0
        rts
        .word   0
