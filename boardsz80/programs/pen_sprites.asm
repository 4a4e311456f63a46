; Two-byte tile cells and 4-bit sprites of games 10 and 12 (and the tile
; fill of game 13). Needs TILES, SPRITES, PALETTE.

; 960 cells: tile 1-4 by column, colour group by row, a mirror now and then
fill_cells:	ld hl,TILES
		ld bc,960
		ld d,0
fill_loop:	ld a,d
		and 3
		inc a
		ld (hl),a
		inc hl
		ld a,d
		rrca
		rrca
		and 0x3C
		ld (hl),a
		inc hl
		inc d
		dec bc
		ld a,b
		or c
		jr nz,fill_loop
		ret

; pad bit A as cell (4 + A, 2): tile 5 pressed, 6 released, colour group 0x30
show_cell:	push af
		add a,a
		ld e,a
		ld d,0
		ld hl,TILES + 2 * (4 + 32 * 2)
		add hl,de
		pop af
		ld a,6
		jr nc,show_cell_set
		ld a,5
show_cell_set:	ld (hl),a
		inc hl
		ld (hl),0x30
		ret
