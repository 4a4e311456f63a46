; Test program of the dormant game 9: character layer, two scrolling
; background layers, sprites, the pad through the I/O page, and sound
; commands queued for the 6803. Included by game 10's program, which boots
; into it on the dormant board (the two share one image).
ZFLAG:		equ 0xE800
ZFRAME:		equ 0xE802
ZPAD:		equ 0xE804
ZXPOS:		equ 0xE805
ZYPOS:		equ 0xE806
ZPRESSED:	equ 0xE807
ZLASTPAD:	equ 0xE808
CODES:		equ 0x8000
ATTRIBUTES:	equ 0x8400
ZSPRITES:	equ 0xC800
IO:		equ 0xD000
ZLEFT:		equ 0x02
ZRIGHT:		equ 0x01
ZFIRE:		equ 0x80
ZTONE:		equ 0x20

zelt_init:	xor a
		ld (ZFLAG),a
		ld (ZLASTPAD),a
		ld (ZFRAME),a
		ld a,100
		ld (ZXPOS),a
		ld a,60
		ld (ZYPOS),a
; characters: tiles 1-8 along each row, colour by row, bank bit on the
; bottom rows
		ld hl,CODES
		ld de,ATTRIBUTES
		ld bc,0
zfill:		ld a,c
		and 7
		inc a
		ld (hl),a
		ld a,b
		rlca
		rlca
		rlca
		and 0x38
		or 0x07
		bit 1,b
		jr z,zattr
		or 0x80
zattr:		ld (de),a
		inc hl
		inc de
		inc bc
		ld a,b
		cp 4
		jr nz,zfill
; rows 6-19 left blank, so the background layers show there
		ld hl,CODES + 6 * 32
		ld (hl),0
		ld de,CODES + 6 * 32 + 1
		ld bc,14 * 32 - 1
		ldir
; planes: far layer from line 80, the near layer from the second source
; from line 120
		xor a
		out (0xC0),a
		ld a,80
		out (0xA0),a
		ld a,120
		out (0x60),a
; a tone with an envelope from the start
		ld a,0x84
		ld (IO),a
		ei
zmain:		ld a,(ZFLAG)
		or a
		jr z,zmain
		xor a
		ld (ZFLAG),a
		ld hl,(ZFRAME)
		inc hl
		ld (ZFRAME),hl
		ld a,l
		out (0x80),a
		cpl
		out (0x40),a
		ld a,l
		out (0x00),a
		ld a,(IO+1)
		cpl
		ld b,a
		ld a,(ZLASTPAD)
		cpl
		and b
		ld (ZPRESSED),a
		ld a,b
		ld (ZPAD),a
		ld (ZLASTPAD),a
; FIRE: explosion 1; TONE: the tone again
		ld a,(ZPRESSED)
		and ZFIRE
		jr z,ztone
		ld a,0x81
		ld (IO),a
ztone:		ld a,(ZPRESSED)
		and ZTONE
		jr z,zmove
		ld a,0x84
		ld (IO),a
zmove:		ld a,(ZXPOS)
		ld b,a
		ld a,(ZPAD)
		and ZLEFT
		jr z,zright
		dec b
zright:		ld a,(ZPAD)
		and ZRIGHT
		jr z,zsprite
		inc b
zsprite:	ld a,b
		ld (ZXPOS),a
; sprite 0 (top half): line 241 - byte 0, column byte 3
		ld ix,ZSPRITES
		ld a,(ZYPOS)
		ld b,a
		ld a,241
		sub b
		ld (ix+0),a
		ld (ix+1),1
		ld (ix+2),1
		ld a,(ZXPOS)
		ld (ix+3),a
; sprite 32 (bottom half), flipped both ways
		ld ix,ZSPRITES + 128
		ld (ix+0),60
		ld (ix+1),0xC2
		ld (ix+2),2
		ld (ix+3),180
; the pad bits in character row 3
		ld a,(ZPAD)
		ld c,a
		ld hl,CODES + 3 * 32 + 4
		ld b,8
zbits:		ld a,9
		srl c
		jr nc,zbit
		ld a,10
zbit:		ld (hl),a
		inc hl
		djnz zbits
		jp zmain

		defs 0x3056 - $
; the dormant board's interrupt target word
		defw zisr
zisr:		push af
		ld a,1
		ld (ZFLAG),a
		pop af
		ret
