; Frame skeleton of the test programs of games 10-13. The including file
; defines STACK, VARS, DORMANT (1: also boot game 9's program, zelt_init), the input port 1 masks UP, DOWN, LEFT, RIGHT, FIRE
; (active low on the board, pressed = 1 after CPL), and the routines
; game_init, show_bit (A = bit 0-7, carry set when pressed) and game_frame.
FLAG:		equ VARS
FRAME:		equ VARS+2
PAD:		equ VARS+4
XPOS:		equ VARS+5
YPOS:		equ VARS+6
PRESSED:	equ VARS+7
LASTPAD:	equ VARS+8

		org 0
		di
		ld sp,STACK
		jp 0x800
		defs 0x08 - $
; interrupt target words of games 11-13 (0x08-0x0E) and game 10 (0xD0-0xD6)
		defw isr_plain, isr_plain, isr_plain, isr_frame
		defs 0xD0 - $
		defw isr_plain, isr_plain, isr_plain, isr_frame
		defs 0x100 - $
isr_plain:	ret
; the last interrupt of a pass starts the next frame
isr_frame:	push af
		ld a,1
		ld (FLAG),a
		pop af
		ret

		defs 0x5B9 - $
; game 12's sample commands go through this OUT (the board sends the code
; at 0xE61D instead of A)
sample_out:	out (6),a
		ret

		defs 0x800 - $
	if DORMANT
; the same image boots the dormant board of game 9, whose RAM starts at 0x8000
boot:		ld a,0x5A
		ld (0x8000),a
		ld a,(0x8000)
		cp 0x5A
		jp z,zelt_init
	endif
init:		xor a
		ld (FLAG),a
		ld (PAD),a
		ld (LASTPAD),a
		ld (FRAME),a
		ld (FRAME+1),a
		ld a,0x70
		ld (XPOS),a
		ld (YPOS),a
		call game_init
		ei
main:		ld a,(FLAG)
		or a
		jr z,main
		xor a
		ld (FLAG),a
		ld hl,(FRAME)
		inc hl
		ld (FRAME),hl
		in a,(1)
		cpl
		ld b,a
		ld a,(LASTPAD)
		cpl
		and b
		ld (PRESSED),a
		ld a,b
		ld (PAD),a
		ld (LASTPAD),a
		call move
		call show_pad
		call game_frame
		jr main

; two steps a frame per held direction
move:		ld a,(PAD)
		ld c,a
		ld a,(XPOS)
		ld b,a
		ld a,c
		and LEFT
		jr z,move_r
		dec b
		dec b
move_r:		ld a,c
		and RIGHT
		jr z,move_u
		inc b
		inc b
move_u:		ld a,b
		ld (XPOS),a
		ld a,(YPOS)
		ld b,a
		ld a,c
		and UP
		jr z,move_d
		dec b
		dec b
move_d:		ld a,c
		and DOWN
		jr z,move_end
		inc b
		inc b
move_end:	ld a,b
		ld (YPOS),a
		ret

; the eight bits of input port 1, one cell each
show_pad:	ld a,(PAD)
		ld c,a
		ld b,0
show_loop:	ld a,b
		srl c
		push bc
		call show_bit
		pop bc
		inc b
		ld a,b
		cp 8
		jr nz,show_loop
		ret

; sound board command: tone on chip 0 channel A, period 250 (500 Hz); with
; FIRE held period 125 (1000 Hz) and noise on chip 1
send_sound:	ld a,(PAD)
		and FIRE
		ld a,250
		ld c,1
		jr z,send_now
		ld a,125
		ld c,3
send_now:	out (0x1d),a
		xor a
		out (0x1e),a
		out (0x1f),a
		ld a,c
		out (0x1c),a
		ret

; palette: B colours from HL into the window at DE, every second byte
write_palette:	ld a,(hl)
		ld (de),a
		inc de
		ld (de),a
		inc de
		inc hl
		djnz write_palette
		ret
