; Standard text with the screen and the characters moved: VIC bank 1 ($4000) by CIA 2's port A, the
; screen at $4C00 and the characters in RAM at $6000 by $D018 = $38. Screen code of cell n: n & $FF;
; character bytes: offset EOR $5A; colour of cell n: n & $0F; border 2, background 6.
        .include "vicscreen.inc"

main    sei
        #fill $4c00, 4, $00
        #fill $6000, 8, $5a
        #fill $d800, 4, $00
        #vicBank 1
        #set $d018, $38
        #set $d011, $1b         ; display on, 25 rows, YSCROLL 3
        #set $d016, $08         ; 40 columns, XSCROLL 0
        #set $d015, $00
        #set $d020, $02
        #set $d021, $06
        #wait
