| Start-up of the HEXW test program: vectors, the raster interrupts (eight of
| level 2 at the end of each vertical blank, then one of level 3), the
| level-4 interrupt (start of the vertical blank), the level-6 interrupt (the
| sound board's reply), the four banks of the chip's range and the factory byte.

        .global _main_sr
        .set    _main_sr, 0x2000        | every level may interrupt main

        .section .vectors,"a"
        .long   _stack_top              | initial stack pointer
        .long   _start                  | initial program counter
        .rept   22
        .long   ignore                  | exceptions the board never raises
        .endr
        .long   ignore                  | spurious interrupt
        .long   ignore                  | level 1
        .long   level2                  | level 2: the raster burst
        .long   ignore                  | level 3: after the burst
        .long   level4                  | level 4: vertical blank
        .long   ignore                  | level 5
        .long   level6                  | level 6: the sound board's reply
        .long   ignore                  | level 7

        .text

| The road from the raster line on: each poll of the raster byte records the
| scroll for the next line, one buffer line further down the road each time;
| after the last poll the scroll continues the polled lines.
level2: move.w  road_h,0x800000
        move.w  poll_v,0x820000
        tst.b   0x2E0001
        addq.w  #1,poll_v
        move.w  road_v_rest,0x820000
        rte

| The sky's scroll, from the top of the next frame.
level4: move.w  #0,0x800000
        move.w  #0,0x820000
        move.w  road_v_poll,poll_v
        addq.w  #1,blanks
        rte

level6: move.b  0xFC0001,reply
        addq.w  #1,replies
        rte

| bank_read(address): MOVE.W (A0),(A1), the read the board reports to its
| bank switch; the word lands in bank_word.
        .global bank_read
bank_read:
        move.l  4(%sp),%a0
        lea     bank_word,%a1
        move.w  (%a0),(%a1)
        move.w  bank_word,%d0
        rts

| Bank k of the chip's range: every word 0xB100 + k.
        .section .banks,"a"
        .irp    k,0,1,2,3
        .fill   0x1000,2,0xB100 + \k
        .endr

        .section .factory,"a"
        .byte   0x5C
