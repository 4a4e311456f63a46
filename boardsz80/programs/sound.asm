; Sound program of the test programs of games 10, 11 and 13. Latch 0 (main
; board output port 0x1C): bit 0 tone on chip 0 channel A, bit 1 noise on
; chip 1 channel B. Latches 1 and 2: chip 0 channel A's period. Chip 1
; channel A always sounds period 125 (1000 Hz) at level 12.
CHIP0:		equ 0x8000
CHIP1:		equ 0x8010
LATCH:		equ 0x9000

		org 0
		di
		ld sp,0x8800
		jp init
		defs 0x38 - $
		jp tick
init:		ld hl,CHIP0
		ld b,32
		xor a
clear:		ld (hl),a
		inc hl
		djnz clear
		ld a,125
		ld (CHIP1+0),a
		ld a,12
		ld (CHIP1+8),a
		ld a,8
		ld (CHIP1+6),a
		ei
idle:		jr idle

; once a slice: the latches into the register images
tick:		push af
		ld a,(LATCH+1)
		ld (CHIP0+0),a
		ld a,(LATCH+2)
		and 0x0F
		ld (CHIP0+1),a
		ld a,(LATCH)
		and 1
		ld a,0
		jr z,tone_level
		ld a,15
tone_level:	ld (CHIP0+8),a
		ld a,0x3E
		ld (CHIP0+7),a
		ld a,(LATCH)
		and 2
		ld a,0x3E
		jr z,noise_mix
		ld a,0x2E
		ld (CHIP1+7),a
		ld a,10
		ld (CHIP1+9),a
		pop af
		ei
		ret
noise_mix:	ld (CHIP1+7),a
		xor a
		ld (CHIP1+9),a
		pop af
		ei
		ret
