; The heaviest picture the live view draws: a full multicolour bitmap and all eight sprites on,
; expanded and multicolour, moving each frame. Bank 0: screen $0400, bitmap $2000 ($D018 = $18), sprite
; data at $3000-$31FF (pointers $C0-$C7). Every bitmap byte is $1B, the four multicolour pixel pairs
; %00 %01 %10 %11: each cell shows the background and its three colours (screen byte n: n & $FF, colour
; RAM n & $0F) side by side. The sprites move one pixel right a frame, each time the beam passes line
; 251 (below the display window), so every frame draws them somewhere new.
        .include "vicscreen.inc"

; same: gives the pages from START on the byte VALUE.
same    .macro start, pages, value
        lda #>\start
        sta ptr + 1
        lda #0
        sta ptr
        ldx #\pages
        ldy #0
        lda #\value
-       sta (ptr),y
        iny
        bne -
        inc ptr + 1
        dex
        bne -
        .endm

main    sei
        #fill $0400, 4, $00
        #same $2000, 32, $1b
        #fill $d800, 4, $00
        #same $3000, 2, $e4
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
        ldx #0                  ; sprite n at (xs[n], ys[n])
        ldy #0
-       lda xs,y
        sta $d000,x
        lda ys,y
        sta $d001,x
        inx
        inx
        iny
        cpy #8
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

xs      .byte 24, 84, 144, 204, 40, 100, 160, 220
ys      .byte 60, 90, 120, 150, 170, 140, 110, 80
