; The heaviest picture the live view draws: a full multicolour bitmap and all eight sprites on,
; expanded and multicolour, moving each frame. Bank 0: screen $0400, bitmap $2000 ($D018 = $18), sprite
; data at $3000-$31FF (pointers $C0-$C7). The sprites move one pixel right a frame, each time the beam
; passes line 251 (below the display window), so every frame draws them somewhere new.
        .include "vicscreen.inc"

main    sei
        #fill $0400, 4, $5a
        #fill $2000, 32, $1b
        #fill $d800, 4, $07
        #fill $3000, 2, $c6
        #vicBank 0
        #set $d018, $18
        #set $d011, $3b         ; bitmap, display on, 25 rows
        #set $d016, $18         ; multicolour, 40 columns
        #set $d020, $06
        #set $d021, $00
        #set $d015, $ff         ; all eight sprites
        #set $d017, $ff         ; expanded in Y
        #set $d01d, $ff         ; and in X
        #set $d01c, $aa         ; every other one multicolour
        #set $d01b, $0f         ; the first four behind the bitmap's foreground
        #set $d025, $02
        #set $d026, $05
        ldx #7
-       txa
        ora #$c0
        sta $07f8,x             ; sprite x's pointer: $C0 + x
        txa
        sta $d027,x             ; its colour
        dex
        bpl -
        ldx #0
-       txa                     ; sprite n at Y 50 + 16 n
        lsr a
        asl a
        asl a
        asl a
        asl a
        adc #50
        sta $d001,x
        inx
        inx
        cpx #16
        bne -

frame   lda $d012               ; wait for line 251, below the window
        cmp #251
        bne frame
        ldx #0
-       inc $d000,x
        inx
        inx
        cpx #16
        bne -
-       lda $d012               ; off line 251 before the next wait
        cmp #251
        beq -
        jmp frame
