; Four sprites over standard text in bank 0 (screen $0400, characters in RAM at $2000: $D018 = $18;
; screen code of cell n: n & $FF, character bytes offset EOR $0F, colour of cell n: n & $0F; background
; 0, border 6). Sprite data at $3000-$30FF (pointers $C0-$C3): bytes offset EOR $C6.
;   0: X 40, Y 60, colour 1, behind the text's foreground ($D01B bit 0).
;   1: X 48, Y 66, multicolour (colours 2, 5, 7), expanded in X and Y, in front; over sprite 0.
;   2: X 300 (bit 8 in $D010), Y 100, colour 3, expanded in X.
;   3: X 60, Y 70, colour 8, under sprite 1 where they overlap.
        .include "vicscreen.inc"

main    sei
        #fill $0400, 4, $00
        #fill $2000, 8, $0f
        #fill $d800, 4, $00
        #fill $3000, 1, $c6
        #vicBank 0
        #set $d018, $18
        #set $d011, $1b
        #set $d016, $08
        #set $d020, $06
        #set $d021, $00
        #set $07f8, $c0
        #set $07f9, $c1
        #set $07fa, $c2
        #set $07fb, $c3
        #set $d000, 40
        #set $d001, 60
        #set $d002, 48
        #set $d003, 66
        #set $d004, 300 - 256
        #set $d005, 100
        #set $d006, 60
        #set $d007, 70
        #set $d010, $04
        #set $d017, $02
        #set $d01d, $06
        #set $d01c, $02
        #set $d01b, $01
        #set $d025, $02
        #set $d026, $07
        #set $d027, $01
        #set $d028, $05
        #set $d029, $03
        #set $d02a, $08
        #set $d015, $0f
        #wait
