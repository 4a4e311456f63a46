; Games 10 and 12: palette, tile map, the pad, four sprites, sound.
game_init:
		jp fill_cells

show_bit:	jp show_cell

; the palette every frame: writes made while the game interface is not
; running the frame do not reach the board palette
game_frame:	ld hl,palette64
		ld de,PALETTE
		ld b,64
		call write_palette
		call sound
		ld ix,SPRITES
; sprite 0 follows the pad: top line 2 x (241 - byte 0), column 2 x (byte 3 - 3)
		ld a,(YPOS)
		ld b,a
		ld a,241
		sub b
		ld (ix+0),a
		ld (ix+1),0
		ld (ix+2),64
		ld a,(XPOS)
		add a,3
		ld (ix+3),a
; sprite 1: pen 8 shows the background in the default pass
		ld (ix+4),200
		ld (ix+5),1
		ld (ix+6),65
		ld (ix+7),40
; sprite 2: code 78, which game 10's own pass draws as background
		ld (ix+8),196
		ld (ix+9),2
		ld (ix+10),78
		ld (ix+11),48
; sprite 3: both mirrors, colour selector 3
		ld (ix+12),150
		ld (ix+13),0x33
		ld (ix+14),66
		ld (ix+15),180
		ret

	if SAMPLES
; a newly pressed FIRE plays sample 0x10, Cross of player 2 sample 0x11
sound:		ld a,(PRESSED)
		and FIRE
		ret z
		ld a,(FRAME)
		and 1
		add a,0x10
		ld (0xE61D),a
		jp sample_out
	else
sound:		jp send_sound
	endif

; colours 0x40-0x7F: group 0 (0x40) greys, the others hues by pen
palette64:	defb 0x00, 0x49, 0x92, 0xDB, 0x07, 0x38, 0xC0, 0x3F
		defb 0xC7, 0xF8, 0x24, 0x1B, 0x9F, 0xE4, 0xFF, 0x52
		defb 0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x3F
		defb 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF
		defb 0x40, 0x80, 0xC0, 0x48, 0x88, 0xC8, 0x50, 0x90
		defb 0xD0, 0x58, 0x98, 0xD8, 0x60, 0xA0, 0xE0, 0xFF
		defb 0x09, 0x12, 0x1B, 0x24, 0x2D, 0x36, 0x3F, 0x41
		defb 0x82, 0xC3, 0x4C, 0x95, 0xDE, 0x67, 0xB0, 0xF9
