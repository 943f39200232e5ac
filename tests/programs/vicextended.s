; Extended background colour text in bank 0, screen at $0400 and characters in RAM at $3000 ($D018 =
; $1C), scrolled and narrowed: 24 rows with YSCROLL 5, 38 columns with XSCROLL 2. Screen code of cell n:
; n & $FF (bits 6-7 choose the background, bits 0-5 the character); character bytes: offset EOR $3C;
; colour of cell n: n & $0F; backgrounds 0-3: 9, 10, 11, 12; border 4.
        .include "vicscreen.inc"

main    sei
        #fill $0400, 4, $00
        #fill $3000, 8, $3c
        #fill $d800, 4, $00
        #vicBank 0
        #set $d018, $1c
        #set $d011, $55         ; extended colour, display on, 24 rows, YSCROLL 5
        #set $d016, $02         ; 38 columns, XSCROLL 2
        #set $d015, $00
        #set $d020, $04
        #set $d021, $09
        #set $d022, $0a
        #set $d023, $0b
        #set $d024, $0c
        #wait
