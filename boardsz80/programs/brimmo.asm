; Test program of game 10 (and of the dormant game 9, which boots from the
; same image): tiles, sprites and palette of the board, the pad
; through input port 1, sound commands to the sound board.
STACK:		equ 0xE700
DORMANT:	equ 1
VARS:		equ 0xE700
UP:		equ 0x08
DOWN:		equ 0x04
LEFT:		equ 0x02
RIGHT:		equ 0x01
FIRE:		equ 0x10
TILES:		equ 0xF000
SPRITES:	equ 0xE804
PALETTE:	equ 0xF800
SAMPLES:	equ 0

		include "vrx_common.asm"
		include "pen_sprites.asm"
		include "pen_game.asm"
		include "zelt.asm"
