; The arcade game of the README's pictures of Test boot: a title screen that a C64 user knows at a glance.
; A multicolour bitmap in a grey frame: a sunset sky with a few stars, the title "KELPA" in large letters
; with a drop shadow, hills in front of the setting sun, a meadow; eight sprites on it, seven of which
; move each frame (a flying saucer, four bouncing balls, two clouds), so that two frames some seconds
; apart differ where the eye looks.
; Bank 0: screen $0400, bitmap $2000 ($D018 = $18); the sprite shapes lie in the program below $1000,
; where the VIC-II of bank 0 reads RAM and not the character ROM.
; A multicolour bitmap pixel (a pair of bits) shows for %00 the background $D021, for %01 the screen
; byte's high nibble, for %10 its low nibble, for %11 the cell's colour RAM. A sprite whose priority bit
; is set goes behind %10 and %11 and in front of %00 and %01: the sun sets behind both hills (%10 and
; %11) and shows on the sky there (%01).
        .include "vicscreen.inc"

bitmap  = $2000
screen  = $0400
colours = $d800
scr     = $fd           ; $fd/$fe: the screen byte of the cell whose bitmap byte ptr points at
map     = $f9           ; $f9/$fa: the title map's row above the cell being drawn

titleRow = 2            ; the title's first cell row and column
titleColumn = 5
mapWidth = 31           ; the title's 29 columns with a blank one on either side
ground  = 152           ; the meadow's first line: the hills reach down to it

; What the pictures below are written in.
; mcPixels: the byte of four multicolour pixels written as "0"-"3" (or ".", "a", "b", "c" for a sprite's
; %00, %01, %10, %11).
mcPixels .function pixels
mcValue   := 0
        .for mcPixel := 0, mcPixel < len(pixels), mcPixel += 1
mcValue   := mcValue * 4 + (pixels[mcPixel] == "1" || pixels[mcPixel] == "a" ? 1 : pixels[mcPixel] == "2" || pixels[mcPixel] == "b" ? 2 : pixels[mcPixel] == "3" || pixels[mcPixel] == "c" ? 3 : 0)
        .endfor
        .endf mcValue
; hiresPixels: the bits of a row of hires pixels written as "X" (set) and ".".
hiresPixels .function pixels
hiresValue   := 0
        .for hiresPixel := 0, hiresPixel < len(pixels), hiresPixel += 1
hiresValue   := hiresValue * 2 + (pixels[hiresPixel] == "X" ? 1 : 0)
        .endfor
        .endf hiresValue
; spriteRow: the three bytes of a sprite row, hires ("X" and ".", 24 pixels) or multicolour (12 pixels).
spriteRow .function pixels
rowValue   := len(pixels) == 24 ? hiresPixels(pixels) : mcPixels(pixels)
        .cerror len(pixels) != 24 && len(pixels) != 12, "a sprite row has 24 hires or 12 multicolour pixels"
        .endf (rowValue >> 16, (rowValue >> 8) & $ff, rowValue & $ff)
; lineByte: the byte of a line "0"-"3" (its four pixels alike) or a checker of two codes, whose pixels
; alternate from line to line: "a" %01/%00, "b" %01/%10, "d" %01/%11.
lineByte .function lineCode, lineNumber
firstCode := lineCode == "a" || lineCode == "b" || lineCode == "d" || lineCode == "1" ? 1 : lineCode == "2" ? 2 : lineCode == "3" ? 3 : 0
secondCode := lineCode == "a" ? 0 : lineCode == "b" ? 2 : lineCode == "d" ? 3 : firstCode
        .endf (lineNumber & 1) != 0 ? secondCode * 68 + firstCode * 17 : firstCode * 68 + secondCode * 17

; The sprite shapes, first in the program so that they lie below $1000.
        .align 64
saucerShape                     ; multicolour, wide and tall: white, its own colour, black
        .byte spriteRow("....cccc....")
        .byte spriteRow("...caaabc...")
        .byte spriteRow("..caabbbbc..")
        .byte spriteRow(".cccccccccc.")
        .byte spriteRow("cbbbbbbbbbbc")
        .byte spriteRow("cbbabbbbabbc")
        .byte spriteRow("cbbbbbbbbbbc")
        .byte spriteRow(".cccccccccc.")
        .byte spriteRow("..cb....bc..")
        .byte spriteRow(".cc......cc.")
        .fill saucerShape + 64 - *, 0
ballShape                       ; multicolour: a ball of 20 pixels in a black ring, lit from the top left
        .for sy := 0, sy < 21, sy += 1
        .for sb := 0, sb < 3, sb += 1
spriteByte := 0
        .for sx := 4 * sb, sx < 4 * sb + 4, sx += 1
hx      := 2 * sx - 11          ; from the centre, in hires pixels
hy      := sy - 10
hd      := hx * hx + hy * hy
spriteByte := spriteByte * 4 + (hd > 100 ? 0 : hd > 72 ? 3 : (hx + 4) * (hx + 4) + (hy + 4) * (hy + 4) <= 9 ? 1 : 2)
        .endfor
        .byte spriteByte
        .endfor
        .endfor
        .byte 0
cloudShape                      ; hires, wide
        .byte spriteRow("........XXXX............")
        .byte spriteRow("......XXXXXXX..XXXX.....")
        .byte spriteRow("...XXXXXXXXXXXXXXXXXX...")
        .byte spriteRow(".XXXXXXXXXXXXXXXXXXXXXX.")
        .byte spriteRow("XXXXXXXXXXXXXXXXXXXXXXXX")
        .byte spriteRow(".XXXXXXXXXXXXXXXXXXXXXX.")
        .byte spriteRow("....XXXXXXXXXXXXXXXX....")
        .fill cloudShape + 64 - *, 0
sunShape                        ; hires, wide and tall: a disc
        .for sy := 0, sy < 21, sy += 1
        .for sb := 0, sb < 3, sb += 1
spriteByte := 0
        .for sx := 8 * sb, sx < 8 * sb + 8, sx += 1
spriteByte := spriteByte * 2 + ((sx - 11.5) * (sx - 11.5) + (sy - 10) * (sy - 10) <= 110 ? 1 : 0)
        .endfor
        .byte spriteByte
        .endfor
        .endfor
        .byte 0

main    sei
        #set $d011, $0b         ; the display off while the picture is drawn, as a game hides it
        jsr paintRows
        jsr paintStars
        jsr paintHills
        jsr paintTitle
        jsr paintFrame
        jsr setUpSprites
        #vicBank 0
        #set $d018, $18
        #set $d016, $18         ; multicolour, 40 columns
        #set $d020, $00
        #set $d021, $00
        #set $d011, $3b         ; bitmap, display on, 25 rows

; Each frame, while the beam is below the display window at line 251, the sprites take their next place.
frame   lda $d012
        cmp #251
        bne frame
        jsr placeSprites
        jsr moveSprites
-       lda $d012               ; off line 251 before the next wait
        cmp #251
        beq -
        jmp frame

; paintRows: gives every cell of each cell row the row's eight line bytes and colours.
paintRows
        ldx #0
_row    stx row
        lda #0
        tax
        lda row
        jsr cellPointers
        lda row                 ; the row's ten bytes in skyRows
        asl a
        sta count
        asl a
        asl a
        adc count
        tax
        ldy #0
-       lda skyRows,x
        sta cell,y
        inx
        iny
        cpy #8
        bne -
        lda skyRows + 1,x
        sta colour
        lda skyRows,x
        jsr rowColours
        ldx #40
-       jsr putCell
        dex
        bne -
        ldx row
        inx
        cpx #25
        bne _row
        rts

; paintStars: a white pixel (%11) for each star, where the rows' colour RAM is white.
paintStars
        ldx #0
-       stx star
        lda #1
        sta count
        ldy #$ff
        lda stars + 1,x
        pha
        lda stars,x
        tax
        pla
        jsr paintLines
        ldx star
        inx
        inx
        cpx #starsEnd - stars
        bne -
        rts

; paintHills: from each pixel column's top of the far hills (%10) and then of the near hills (%11) down
; to the meadow.
paintHills
        ldx #0
-       ldy #$aa
        lda farHills,x
        jsr paintColumn
        ldy #$ff
        lda nearHills,x
        jsr paintColumn
        inx
        cpx #160
        bne -
        rts

; paintColumn: pixel column X (0-159, kept) in the code Y (all four pairs alike) from line A to the meadow.
paintColumn
        sta line
        lda #ground
        sec
        sbc line
        sta count
        lda line
; paintLines: as paintColumn, `count` lines from line A.
paintLines
        sta line
        sty pixelCode
        stx column
        txa
        and #3
        tay
        lda pairMask,y
        sta mask
        txa
        lsr a
        lsr a
        tax
        lda line
        lsr a
        lsr a
        lsr a
        jsr cellPointers
        lda line
        and #7
        tay
_line   lda (ptr),y             ; only the column's pair takes the code
        eor pixelCode
        and mask
        eor (ptr),y
        sta (ptr),y
        iny
        cpy #8
        bne +
        ldy #0                  ; the next cell row's first line, 320 bytes on
        lda ptr
        clc
        adc #<320
        sta ptr
        lda ptr + 1
        adc #>320
        sta ptr + 1
+       dec count
        bne _line
        ldx column
        rts

; paintTitle: each block of the title's map a cell of the letter's face (%11), lit (%01) on its top and
; left edges and shaded (%10) on its bottom and right ones where no block adjoins; each cell beside or
; below a block takes the letters' shadow, one pixel right and two lines down, in the background colour.
paintTitle
        lda #<titleMap
        sta map
        lda #>titleMap
        sta map + 1
        lda #titleRow
        sta row
_row    lda #1
        sta mapColumn
_cell   lda mapColumn
        clc
        adc #titleColumn - 1
        tax
        lda row
        jsr cellPointers
        lda mapColumn
        clc
        adc #mapWidth
        tay
        lda (map),y
        bne _block
        lda #$ff                ; a cell of sky: the shadow of the blocks to its left and above
        sta mask                ; lines 0-1
        sta line                ; lines 2-7
        ldy mapColumn
        lda (map),y             ; above
        beq +
        lda #$c0
        sta mask
+       dey
        lda (map),y             ; above left
        beq +
        lda mask
        and #$3f
        sta mask
+       tya
        clc
        adc #mapWidth
        tay
        lda (map),y             ; left
        beq +
        lda #$3f
        sta line
+       ldy #7
-       lda (ptr),y
        and line
        sta (ptr),y
        dey
        cpy #2
        bcs -
-       lda (ptr),y
        and mask
        sta (ptr),y
        dey
        bpl -
        jmp _next
_block  ldx #7
        lda #$ff
-       sta cell,x
        dex
        bpl -
        ldy mapColumn
        lda (map),y             ; above
        bne +
        lda #$55
        sta cell
+       tya
        clc
        adc #2 * mapWidth
        tay
        lda (map),y             ; below
        bne +
        lda #$aa
        sta cell + 7
+       ldy mapColumn
        dey
        tya
        clc
        adc #mapWidth
        tay
        lda (map),y             ; left
        bne +
        ldx #7
-       lda cell,x
        and #$3f
        ora #$40
        sta cell,x
        dex
        bpl -
+       iny
        iny
        lda (map),y             ; right
        bne +
        ldx #7
-       lda cell,x
        and #$fc
        ora #$02
        sta cell,x
        dex
        bpl -
+       jsr putCell
        lda row
        sec
        sbc #titleRow
        tax
        lda letterColour,x
        sta colour
        lda #letterScreen
        jsr cellColours
_next   inc mapColumn
        lda mapColumn
        cmp #mapWidth
        beq +
        jmp _cell
+        lda map
        clc
        adc #mapWidth
        sta map
        bcc +
        inc map + 1
+       inc row
        lda row
        cmp #titleRow + 8       ; the title's seven rows and the row of its shadow
        beq +
        jmp _row
+       rts

; paintFrame: the cells around the edge take the frame's tiles.
paintFrame
        ldx #39
-       ldy #tileTop
        lda #0
        jsr putTile
        ldy #tileBottom
        lda #24
        jsr putTile
        dex
        bne -
        ldx #23
-       stx row
        ldx #0
        ldy #tileLeft
        lda row
        jsr putTile
        ldx #39
        ldy #tileRight
        lda row
        jsr putTile
        ldx row
        dex
        bne -
        ldx #0
        ldy #tileTopLeft
        lda #0
        jsr putTile
        ldy #tileBottomLeft
        lda #24
        jsr putTile
        ldx #39
        ldy #tileTopRight
        lda #0
        jsr putTile
        ldy #tileBottomRight
        lda #24
        jmp putTile

; putTile: the cell at row A, column X (kept) takes frame tile Y and the frame's colours.
putTile sty tile
        jsr cellPointers
        txa
        pha
        lda tile
        asl a
        asl a
        asl a
        tax
        ldy #0
-       lda tiles,x
        sta cell,y
        inx
        iny
        cpy #8
        bne -
        jsr putCell
        lda #frameColour
        sta colour
        lda #frameScreen
        jsr cellColours
        pla
        tax
        rts

; cellPointers: ptr to the first bitmap byte of the cell at row A, column X (kept), scr to its screen byte.
cellPointers
        tay
        txa
        clc
        adc screenRowLo,y
        sta scr
        lda screenRowHi,y
        adc #0
        sta scr + 1
        lda #0
        sta ptr + 1
        txa
        asl a
        asl a
        asl a                     ; the column's 8 bytes a cell: from column 32 on, past 256
        rol ptr + 1
        adc bitmapRowLo,y
        sta ptr
        lda ptr + 1
        adc bitmapRowHi,y
        sta ptr + 1
        rts

; putCell: the eight bytes of `cell` at ptr, and ptr to the next cell. Keeps X.
putCell ldy #7
-       lda cell,y
        sta (ptr),y
        dey
        bpl -
        lda ptr
        clc
        adc #8
        sta ptr
        bcc +
        inc ptr + 1
+       rts

; cellColours: the cell at scr takes the screen byte A and the colour RAM nibble `colour`.
cellColours
        ldy #0
        sta (scr),y
        lda scr + 1
        clc
        adc #>(colours - screen)
        sta scr + 1
        lda colour
        sta (scr),y
        rts

; rowColours: as cellColours, for the 40 cells of a row from scr on.
rowColours
        ldy #39
-       sta (scr),y
        dey
        bpl -
        lda scr + 1
        clc
        adc #>(colours - screen)
        sta scr + 1
        lda colour
        ldy #39
-       sta (scr),y
        dey
        bpl -
        rts

; setUpSprites: shapes, colours, sizes and priorities; the sun stays behind the hills.
setUpSprites
        ldx #7
-       lda spriteShape,x
        sta screen + $3f8,x
        lda spriteColour,x
        sta $d027,x
        dex
        bpl -
        #set $d015, $ff
        #set $d01c, %00011111   ; the saucer and the balls multicolour
        #set $d01d, %11100001   ; the saucer, the clouds and the sun wide
        #set $d017, %10000001   ; the saucer and the sun tall
        #set $d01b, %10000000   ; the sun behind the hills
        #set $d025, $01         ; the multicolour sprites' white
        #set $d026, $00         ; and black
        rts

; placeSprites: each sprite's place in its registers, bit 8 of X in $D010.
placeSprites
        ldx #7
        ldy #14
-       lda xLo,x
        sta $d000,y
        lda yPlace,x
        sta $d001,y
        lda xHi,x
        lsr a
        rol msb
        dey
        dey
        dex
        bpl -
        lda msb
        sta $d010
        rts

; moveSprites: each sprite steps `dx` along X on the frames that its `rate` lets through; a ball turns
; back at the frame's sides, the others come back in on the other side. Its Y is `yBase` less its
; curve's height at its phase, which steps `phaseStep` a frame.
moveSprites
        inc frames
        ldx #7
_sprite lda frames
        and rate,x
        bne _height
        jsr stepX
        lda xMaxLo,x            ; beyond the right end?
        cmp xLo,x
        lda xMaxHi,x
        sbc xHi,x
        bcc _out
        lda xLo,x               ; short of the left one (a step below 0 is past $FF00)
        cmp xMinLo,x
        lda xHi,x
        sbc xMinHi,x
        bcs _height
_out    lda turns,x
        beq _wrap
        lda dx,x                ; a ball: back the other way from where it was
        eor #$ff
        clc
        adc #1
        sta dx,x
        jsr stepX
        jmp _height
_wrap   lda dx,x
        bmi +
        lda xMinLo,x
        sta xLo,x
        lda xMinHi,x
        sta xHi,x
        jmp _height
+       lda xMaxLo,x
        sta xLo,x
        lda xMaxHi,x
        sta xHi,x
_height lda phase,x
        clc
        adc phaseStep,x
        sta phase,x
        and #63
        ora curve,x
        tay
        lda yBase,x
        sec
        sbc curves,y
        sta yPlace,x
        dex
        bmi +
        jmp _sprite
+       rts

; stepX: sprite X's place steps its signed `dx`.
stepX
        ldy #0
        lda dx,x
        bpl +
        dey
+       clc
        adc xLo,x
        sta xLo,x
        tya
        adc xHi,x
        sta xHi,x
        rts

; The sprites: 0 the saucer, 1-4 the balls, 5-6 the clouds, 7 the sun (a lower number in front).
spriteShape .byte saucerShape / 64, ballShape / 64, ballShape / 64, ballShape / 64, ballShape / 64
        .byte cloudShape / 64, cloudShape / 64, sunShape / 64
spriteColour .byte $03, $02, $07, $0e, $0a, $01, $01, $07
xStart  = [0, 60, 130, 200, 270, 90, 250, 106]
xLo     .byte <xStart
xHi     .byte >xStart
xMin    = [0, 32, 32, 32, 32, 0, 0, 0]
xMinLo  .byte <xMin
xMinHi  .byte >xMin
xMax    = [344, 312, 312, 312, 312, 344, 344, 344]
xMaxLo  .byte <xMax
xMaxHi  .byte >xMax
dx      .char 2, 1, -1, 1, -1, -1, -1, 0
rate    .byte 0, 0, 0, 0, 0, 3, 1, 0        ; the clouds drift, a step every fourth and second frame
turns   .byte 0, 1, 1, 1, 1, 0, 0, 0
yBase   .byte 50 + 88, 50 + 146, 50 + 156, 50 + 166, 50 + 140, 50 + 76, 50 + 86, 50 + 82
yPlace  .byte 0, 0, 0, 0, 0, 0, 0, 0
phase   .byte 0, 0, 20, 40, 10, 0, 0, 0
phaseStep .byte 1, 1, 2, 1, 2, 0, 0, 0
curve   .byte 64, 0, 0, 0, 0, 0, 0, 0       ; the saucer sways; the balls bounce
curves  .byte round(40 * sin(range(64) * pi / 64))              ; a ball's hop
        .byte round(6 + 6 * sin(range(64) * 2 * pi / 64))       ; the saucer's sway

; The sky, the hills' band and the meadow, ten bytes a cell row: its eight lines (see lineByte), the
; screen byte (the colours of %01 and %10) and the colour RAM's (%11). Rows 0 and 24 are the frame's.
skyRow  .macro lines, high, low, colourRam
        .for skyLine := 0, skyLine < 8, skyLine += 1
        .byte lineByte(\lines[skyLine], skyLine)
        .endfor
        .byte \high << 4 | \low, \colourRam
        .endm
skyRows
        #skyRow "00000000", $0, $0, $0
        #skyRow "11111111", $6, $4, $1      ; blue, with white stars
        #skyRow "11111111", $6, $4, $1
        #skyRow "111b1bbb", $6, $4, $1      ; to purple
        #skyRow "b2b22222", $6, $4, $1
        #skyRow "11111111", $4, $a, $1
        #skyRow "111b1bbb", $4, $a, $0      ; to light red
        #skyRow "b2b22222", $4, $a, $0
        #skyRow "11111111", $a, $a, $0      ; plain, for the sun to show on
        #skyRow "11111111", $a, $a, $0
        #skyRow "11111111", $a, $a, $0
        #skyRow "11111111", $a, $a, $0
        #skyRow "11111111", $a, $6, $5      ; the hills' band: sky, far hills blue, near hills green
        #skyRow "11111111", $a, $6, $5
        #skyRow "11111111", $a, $6, $5
        #skyRow "11111111", $a, $6, $5
        #skyRow "11111111", $a, $6, $5
        #skyRow "11111111", $a, $6, $5
        #skyRow "11111111", $a, $6, $5
        #skyRow "22212222", $d, $5, $5      ; the meadow: stripes of light green, wider to the front
        #skyRow "21122222", $d, $5, $5
        #skyRow "22211122", $d, $5, $5
        #skyRow "22222211", $d, $5, $5
        #skyRow "11222222", $d, $5, $5
        #skyRow "00000000", $0, $0, $0

; The stars: pixel column (0-159) and line of each.
stars   .byte 14, 10,  40, 13,  63, 9,  90, 12,  117, 10,  150, 11,  8, 20,  146, 22,  12, 33,  152, 36
starsEnd

; The hills' tops, a line for each pixel column: a dip in the far hills where the sun sets.
farHills .byte round(112 - 8 * sin(range(160) * 2 * pi / 95 + 1.2) - 4 * sin(range(160) * 2 * pi / 31))
nearHills .byte round(136 - 6 * sin(range(160) * 2 * pi / 70 + 2.4) - 3 * sin(range(160) * 2 * pi / 23))

; The title, a block a cell: white lit edges, yellow faces, orange shaded edges.
letterScreen = $18
letterColour .byte $07, $07, $07, $07, $07, $07, $07
titleBlocks .macro blocks
        .byte 0
        .for block := 0, block < len(\blocks), block += 1
        .byte \blocks[block] == "X" ? 1 : 0
        .endfor
        .byte 0
        .endm
titleMap
        .fill mapWidth, 0
        #titleBlocks "X...X.XXXXX.X.....XXXXX.XXXXX"
        #titleBlocks "X..XX.X.....X.....X...X.X...X"
        #titleBlocks "X.XX..X.....X.....X...X.X...X"
        #titleBlocks "XXX...XXXX..X.....XXXXX.XXXXX"
        #titleBlocks "X.XX..X.....X.....X.....X...X"
        #titleBlocks "X..XX.X.....X.....X.....X...X"
        #titleBlocks "X...X.XXXXX.XXXXX.X.....X...X"
        .fill mapWidth, 0

; The frame's tiles, from the outer edge in: light grey, grey, dark grey, then a black line; the top and
; left sides lit, the bottom and right ones shaded.
frameScreen = $fb
frameColour = $0c
tileTopLeft = 0
tileTop = 1
tileTopRight = 2
tileLeft = 3
tileRight = 4
tileBottomLeft = 5
tileBottom = 6
tileBottomRight = 7
frameTile .macro
        .byte mcPixels(\1), mcPixels(\2), mcPixels(\3), mcPixels(\4)
        .byte mcPixels(\5), mcPixels(\6), mcPixels(\7), mcPixels(\8)
        .endm
tiles
        #frameTile "1111", "1111", "1333", "1333", "1322", "1322", "1320", "1320"
        #frameTile "1111", "1111", "3333", "3333", "2222", "2222", "0000", "0000"
        #frameTile "1112", "1112", "3332", "3332", "2132", "2132", "0132", "0132"
        #frameTile "1320", "1320", "1320", "1320", "1320", "1320", "1320", "1320"
        #frameTile "0132", "0132", "0132", "0132", "0132", "0132", "0132", "0132"
        #frameTile "1320", "1320", "1311", "1311", "1333", "1333", "2222", "2222"
        #frameTile "0000", "0000", "1111", "1111", "3333", "3333", "2222", "2222"
        #frameTile "0132", "0132", "1132", "1132", "3332", "3332", "2222", "2222"

; The bitmap's cell rows: the first byte of each, and of its screen row.
bitmapRowLo .byte <(bitmap + range(25) * 320)
bitmapRowHi .byte >(bitmap + range(25) * 320)
screenRowLo .byte <(screen + range(25) * 40)
screenRowHi .byte >(screen + range(25) * 40)
pairMask .byte $c0, $30, $0c, $03

; Working bytes.
cell    .fill 8, 0
row     .byte 0
mapColumn .byte 0
star    .byte 0
line    .byte 0
count   .byte 0
pixelCode    .byte 0
mask    .byte 0
column  .byte 0
colour  .byte 0
tile    .byte 0
msb     .byte 0
frames  .byte 0

        .cerror sunShape + 64 > $1000, "the sprite shapes must lie where the VIC-II reads RAM"
        .cerror * > bitmap, "the program must end below the bitmap"
