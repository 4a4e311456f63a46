; Test program of game 12: as game 10's, with the palette window at 0xEC00,
; its own pad bits, and sample commands instead of a sound board.
STACK:		equ 0xE700
DORMANT:	equ 0
VARS:		equ 0xE700
UP:		equ 0x01
DOWN:		equ 0x04
LEFT:		equ 0x08
RIGHT:		equ 0x02
FIRE:		equ 0x10
TILES:		equ 0xF000
SPRITES:	equ 0xE804
PALETTE:	equ 0xEC00
SAMPLES:	equ 1

		include "vrx_common.asm"
		include "pen_sprites.asm"
		include "pen_game.asm"
