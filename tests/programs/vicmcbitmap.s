; Multicolour bitmap in bank 3, under the KERNAL ROM, where the CPU's writes reach the RAM that the
; VIC-II reads: the screen at $C000, the bitmap at $E000 ($D018 = $08). Bitmap bytes: offset EOR $1E;
; screen byte of cell n: n & $FF EOR $FF; colour of cell n: n & $0F; background 11, border 9.
        .include "vicscreen.inc"

main    sei
        #fill $c000, 4, $ff
        #fill $e000, 32, $1e
        #fill $d800, 4, $00
        #vicBank 3
        #set $d018, $08
        #set $d011, $3b
        #set $d016, $18         ; multicolour, 40 columns
        #set $d015, $00
        #set $d020, $09
        #set $d021, $0b
        #wait
