; Test program of game 11, the steering game: one-byte tile cells over the
; scrolled map, sprites with a window entry, text, lamps from the pad, the
; wavetable music started through output port 4, sound commands.
STACK:		equ 0xF000
DORMANT:	equ 0
VARS:		equ 0xF000
UP:		equ 0x04
DOWN:		equ 0x02
LEFT:		equ 0x01
RIGHT:		equ 0x08
FIRE:		equ 0x10
TILES:		equ 0xE000
TEXT:		equ 0xE820
SPRITES:	equ 0xF804
PALETTE:	equ 0xFA00
SCROLL:		equ 0xFD84

		include "vrx_common.asm"

game_init:
; 2048 cells: tiles 1-4, every fifth row mirrored
		ld hl,TILES
		ld bc,2048
		ld d,0
qfill:		ld a,d
		rrca
		rrca
		rrca
		rrca
		add a,d
		and 3
		inc a
		bit 2,d
		jr z,qfill_set
		or 0x40
qfill_set:	ld (hl),a
		inc hl
		inc d
		dec bc
		ld a,b
		or c
		jr nz,qfill
; text: glyphs 1-8 along text row 1
		ld hl,TEXT + 32 + 4
		ld a,1
qtext:		ld (hl),a
		inc hl
		inc a
		cp 9
		jr nz,qtext
; music: command 1 (repeat the piece)
		ld a,0x01
		out (4),a
		ret

; pad bit A as a cell of row 1 (addresses 0xE010-0xE017); bits 0-4 also
; light lamp 4 - bit (OUT 4 of 0x10 + lamp number, bit 3 set = dark)
show_bit:	ld c,0x18
		ld d,6
		jr nc,qbit_cell
		ld c,0x10
		ld d,5
qbit_cell:	ld hl,TILES + 16
		add a,l
		ld l,a
		ld (hl),d
		sub 0x10
		cp 5
		ret nc
		ld b,a
		ld a,4
		sub b
		or c
		out (4),a
		ret

game_frame:	ld hl,palette32
		ld de,PALETTE
		ld b,32
		call write_palette
		call send_sound
; scroll: one line a frame down the map
		ld hl,(FRAME)
		ld a,l
		ld (SCROLL),a
		ld a,h
		and 7
		ld (SCROLL+1),a
		ld a,16
		ld (SCROLL+2),a
		ld ix,SPRITES
; sprite 0 follows the pad: column 2 x (byte 0 - 17), line 2 x (byte 3 - 10)
		ld a,(XPOS)
		add a,17
		ld (ix+0),a
		ld (ix+1),0
		ld (ix+2),1
		ld a,(YPOS)
		add a,10
		ld (ix+3),a
; sprite 1 and a window entry over part of both
		ld (ix+4),90
		ld (ix+5),0x30
		ld (ix+6),2
		ld (ix+7),90
		ld (ix+8),100
		ld (ix+9),0
		ld (ix+10),153
		ld (ix+11),96
		ret

; slots 0x00-0x0F: sprite colours 0x10-0x1F; slots 0x10-0x1F: background 0x80-0x8F
palette32:	defb 0x00, 0xFF, 0x07, 0x38, 0xC0, 0x3F, 0xC7, 0xF8
		defb 0x24, 0x1B, 0x9F, 0xE4, 0x52, 0x92, 0xDB, 0x49
		defb 0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38
		defb 0x09, 0x12, 0x1B, 0x24, 0x2D, 0x36, 0x3F, 0x41
