; Hires bitmap in bank 0: the bitmap at $2000, its colours in the screen at $0400 ($D018 = $18). Bitmap
; bytes: offset EOR $A5; screen byte of cell n: n & $FF (high nibble the 1 bits' colour, low nibble the
; 0 bits'); border 7.
        .include "vicscreen.inc"

main    sei
        #fill $0400, 4, $00
        #fill $2000, 32, $a5
        #vicBank 0
        #set $d018, $18
        #set $d011, $3b         ; bitmap, display on, 25 rows, YSCROLL 3
        #set $d016, $08
        #set $d015, $00
        #set $d020, $07
        #wait
