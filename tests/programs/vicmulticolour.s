; Multicolour text in VIC bank 2 ($8000) with the characters of the character ROM, which the VIC-II
; sees at $9000-$9FFF of that bank: screen at $8400 ($D018 = $14). Screen code of cell n: n & $FF, its
; colour n & $0F (bit 3 set: a multicolour cell); background colours 0-2: 6, 2, 5; border 14.
        .include "vicscreen.inc"

main    sei
        #fill $8400, 4, $00
        #fill $d800, 4, $00
        #vicBank 2
        #set $d018, $14
        #set $d011, $1b
        #set $d016, $18         ; multicolour, 40 columns
        #set $d015, $00
        #set $d020, $0e
        #set $d021, $06
        #set $d022, $02
        #set $d023, $05
        #wait
