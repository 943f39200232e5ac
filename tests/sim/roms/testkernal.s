; A tiny KERNAL for the tests: reset with the cartridge's CBM80 check, I/O and screen set-up with PAL
; detection from the raster compare latch, the timer interrupt that scans the keyboard matrix into the
; buffer through four decode tables, GETIN, a CHROUT that prints into screen memory, the BRK path into
; BASIC's warm start, and the NMI path with the cartridge's warm start. 8192 bytes for $e000-$ffff.

        .include "testroms.inc"

KERNAL_CARTRIDGE_CHECK = $fd02  ; where the C64's KERNAL compares $8004-$8008 with CBM80

; Places the next routine at its documented address, after checking that the code before it ends there.
at      .macro address
        .cerror * > \address, "the code before overlaps ", format("$%04x", \address)
        * = \address
.endm

        * = $e000
        .cerror * != $e000, "the KERNAL image starts at $e000"

; ---------------------------------------------------------------------------------------------------
; scnkey: scans the matrix, column by column (port A bit low), rows read from port B (a 0: pressed);
;   the unshifted table's values 1, 2 and 4 mark shift, Commodore and CTRL. Puts a newly pressed key's
;   code from the table the shift keys choose into the buffer; a key held from the last scan is not
;   repeated.
; In:    -   Out: the key in KEYD/NDX.   Uses: A, X, Y, flags, SCAN.
scnkey  lda #0
        sta SHFLAG
        lda #NO_KEY
        sta SFDX
        ldy #0                  ; matrix position: 8 x column + row
        lda #$fe
        sta SCAN                ; the column's line driven low
_column lda SCAN
        sta CIA1_PRA
        lda CIA1_PRB
        sta SCAN + 1
        ldx #8
_row    lsr SCAN + 1
        bcs _next
        lda keysPlain,y
        cmp #5
        bcs _key
        cmp #3                  ; RUN/STOP is a key, not a shift
        beq _key
        ora SHFLAG
        sta SHFLAG
        bne _next
_key    sty SFDX
_next   iny
        dex
        bne _row
        sec
        rol SCAN
        bcs _column             ; the 0 bit moves on until it leaves after column 7
        lda #$7f
        sta CIA1_PRA
        lda SHFLAG              ; table = flags x 2; CTRL with anything the control table
        asl a
        cmp #8
        bcc +
        lda #6
+       tax
        lda keyTables,x
        sta KEYTAB
        lda keyTables + 1,x
        sta KEYTAB + 1
        ldy SFDX
        cpy LSTX
        beq _done
        sty LSTX
        cpy #NO_KEY
        beq _done
        lda (KEYTAB),y
        cmp #$ff
        beq _done
        ldx NDX
        cpx XMAX
        bcs _done
        sta KEYD,x
        inc NDX
_done   rts

; The decode tables, by matrix position (column 0: DEL RETURN CRSR-RIGHT F7 F1 F3 F5 CRSR-DOWN; 1: 3 W A
; 4 Z S E LEFT-SHIFT; 2: 5 R D 6 C F T X; 3: 7 Y G 8 B H U V; 4: 9 I J 0 M K O N; 5: + P L - . : @ ,;
; 6: POUND * ; HOME RIGHT-SHIFT = UP-ARROW /; 7: 1 LEFT-ARROW CTRL 2 SPACE COMMODORE Q RUN/STOP), each
; ended by $ff. The codes are those the key list names.
keyTables .word keysPlain, keysShifted, keysCommodore, keysControl
keysPlain
        .byte $14, $0d, $1d, $88, $85, $86, $87, $11
        .byte $33, $57, $41, $34, $5a, $53, $45, $01
        .byte $35, $52, $44, $36, $43, $46, $54, $58
        .byte $37, $59, $47, $38, $42, $48, $55, $56
        .byte $39, $49, $4a, $30, $4d, $4b, $4f, $4e
        .byte $2b, $50, $4c, $2d, $2e, $3a, $40, $2c
        .byte $5c, $2a, $3b, $13, $01, $3d, $5e, $2f
        .byte $31, $5f, $04, $32, $20, $02, $51, $03
        .byte $ff
keysShifted
        .byte $94, $8d, $9d, $8c, $89, $8a, $8b, $91
        .byte $23, $d7, $c1, $24, $da, $d3, $c5, $01
        .byte $25, $d2, $c4, $26, $c3, $c6, $d4, $d8
        .byte $27, $d9, $c7, $28, $c2, $c8, $d5, $d6
        .byte $29, $c9, $ca, $30, $cd, $cb, $cf, $ce
        .byte $db, $d0, $cc, $dd, $3e, $5b, $ba, $3c
        .byte $a9, $c0, $5d, $93, $01, $3d, $de, $3f
        .byte $21, $5f, $04, $22, $a0, $02, $d1, $83
        .byte $ff
keysCommodore
        .byte $94, $8d, $9d, $8c, $89, $8a, $8b, $91
        .byte $96, $b3, $b0, $97, $ad, $ae, $b1, $01
        .byte $98, $b2, $ac, $99, $bc, $bb, $a3, $bd
        .byte $9a, $b7, $a5, $9b, $bf, $b4, $b8, $be
        .byte $29, $a2, $b5, $30, $a7, $a1, $b9, $aa
        .byte $a6, $af, $b6, $dc, $3e, $5b, $a4, $3c
        .byte $a8, $df, $5d, $93, $01, $3d, $de, $3f
        .byte $81, $5f, $04, $95, $a0, $02, $ab, $83
        .byte $ff
keysControl
        .byte $ff, $ff, $ff, $ff, $ff, $ff, $ff, $ff
        .byte $1c, $17, $01, $9f, $1a, $13, $05, $ff
        .byte $9c, $12, $04, $1e, $03, $06, $14, $18
        .byte $1f, $19, $07, $9e, $02, $08, $15, $16
        .byte $12, $09, $0a, $92, $0d, $0b, $0f, $0e
        .byte $ff, $10, $0c, $ff, $ff, $1b, $00, $ff
        .byte $1c, $ff, $1d, $ff, $ff, $1f, $1e, $ff
        .byte $90, $06, $ff, $05, $ff, $ff, $11, $ff
        .byte $ff

; ---------------------------------------------------------------------------------------------------
; chrout: prints a PETSCII character at the cursor into screen memory (page HIBASE) with COLOR in
;   colour RAM: RETURN moves to the next row, CLR clears; past the last row the screen is cleared.
; In:    A.   Out: -.   Uses: flags; keeps A, X and Y.
chrout  pha
        sta TEMP
        txa
        pha
        tya
        pha
        lda TEMP
        cmp #$0d
        beq _return
        cmp #$93
        beq _clear
        cmp #$20
        bcc _out
        cmp #$40
        bcc _put                ; $20-$3f: the same screen codes
        cmp #$60
        bcc _minus40            ; $40-$5f: letters and signs
        cmp #$a0
        bcc _out
        cmp #$c0
        bcc _minus40            ; $a0-$bf: graphics
        cmp #$e0
        bcs _out
        and #$7f                ; $c0-$df: shifted letters, $40-$5f on screen
        bne _put
_minus40 sec
        sbc #$40
_put    ldy PNTR
        sta (PNT),y
        jsr colourPointer
        lda COLOR
        sta (TEMP),y
        inc PNTR
        lda PNTR
        cmp #SCREEN_COLUMNS
        bcc _out
_return jsr nextRow
        jmp _out
_clear  jsr clearScreen
_out    pla
        tay
        pla
        tax
        pla
        rts

; nextRow: the cursor to the start of the next row; past the last row the screen is cleared.
; Uses: A, flags.
nextRow lda #0
        sta PNTR
        inc TBLX
        lda TBLX
        cmp #SCREEN_ROWS
        bcc setRow
        jmp clearScreen

; setRow: PNT := the address of row TBLX.   Uses: A, X, flags.
setRow  ldx TBLX
        lda rowLow,x
        sta PNT
        lda rowHigh,x
        clc
        adc HIBASE
        sta PNT + 1
        rts

; colourPointer: TEMP := the colour RAM address of the cursor's row.   Uses: A, flags.
colourPointer
        lda PNT
        sta TEMP
        lda PNT + 1
        sec
        sbc HIBASE
        clc
        adc #>COLOUR_RAM
        sta TEMP + 1
        rts

rowLow  .for row := 0, row < SCREEN_ROWS, row += 1
        .byte <(row * SCREEN_COLUMNS)
        .next
rowHigh .for row := 0, row < SCREEN_ROWS, row += 1
        .byte >(row * SCREEN_COLUMNS)
        .next

; clearScreen: spaces in the cursor colour on all 1000 places, the cursor home.
; Uses: A, X, Y, flags.
clearScreen
        lda #0
        sta TBLX
        sta PNTR
        sta TEMP
        lda HIBASE
        sta TEMP + 1
        ldx #4                  ; four pages cover the 1000 places (and 24 bytes after them)
        ldy #0
_fill   lda #$20
        sta (TEMP),y
        iny
        bne _fill
        inc TEMP + 1
        dex
        bne _fill
        lda #>COLOUR_RAM
        sta TEMP + 1
        ldx #4
_colour lda COLOR
        sta (TEMP),y
        iny
        bne _colour
        inc TEMP + 1
        dex
        bne _colour
        jmp setRow

; getin: the oldest key in the buffer, 0 while it is empty.
; In: -.   Out: A, carry clear.   Uses: X, Y, flags.
getin   lda NDX
        beq _none
        sei
        ldy KEYD
        ldx #0
_shift  lda KEYD + 1,x
        sta KEYD,x
        inx
        cpx NDX
        bne _shift
        dec NDX
        tya
        cli
_none   clc
        rts

; The RAM vectors $0314-$0333 as RESTOR sets them.
vectors .word KERNAL_IRQ_DEFAULT, KERNAL_BRK_DEFAULT, KERNAL_NMI_DEFAULT
        .word vectorStub, vectorStub, vectorStub, vectorStub, vectorStub, vectorStub
        .word chrout, vectorStub, getin, vectorStub, vectorStub, vectorStub, vectorStub
VECTOR_BYTES = * - vectors
        .cerror VECTOR_BYTES != $20, "RESTOR sets the 16 vectors $0314-$0333"
vectorStub
        rts

; BASIC's vectors $0300-$030b as BASIC's set-up sets them: IERROR, IMAIN, ICRNCH, IQPLOP, IGONE (its
; default the C64's own, $A7E4) and IEVAL.
basicVectors
        .word BASIC_ERROR_DEFAULT, BASIC_MAIN, BASIC_STUB, BASIC_STUB, BASIC_STATEMENT_DONE, BASIC_STUB
BASIC_VECTOR_BYTES = * - basicVectors

; ---------------------------------------------------------------------------------------------------
; Resets without a cartridge: the machine set up as a cartridge boot does it, then BASIC's cold start.
coldStart
        jsr KERNAL_IOINIT
        lda #0
        tax
-       sta $0002,x
        sta $0200,x
        sta $0300,x
        inx
        bne -
        ldx #<BASIC_ROM
        ldy #>BASIC_ROM
        jsr KERNAL_SETMEMTOP
        jsr KERNAL_RAMTAS_TAIL
        jsr KERNAL_RESTOR
        jsr KERNAL_CINT
        cli
        jmp (BASIC_COLD)
signature .byte CARTRIDGE_SIGNATURE

; ---------------------------------------------------------------------------------------------------
; BASIC's RAM set-up (BASIC's code in the KERNAL chip on a C64): a 0 byte at MEMSTR, which the statement
;   loop reads first when RUN starts the program behind it; program start at MEMSTR + 1, top at MEMSIZ,
;   direct mode.   Uses: A, Y, flags.
        #at BASIC_INIT_RAM
        lda MEMSTR
        sta TXTTAB
        lda MEMSTR + 1
        sta TXTTAB + 1
        ldy #0
        tya
        sta (TXTTAB),y
        inc TXTTAB
        bne +
        inc TXTTAB + 1
+
        lda MEMSIZ
        sta MEMSIZ_ZP
        lda MEMSIZ + 1
        sta MEMSIZ_ZP + 1
        lda #$ff
        sta CURLIN + 1
        rts

; BASIC's vectors.   Uses: A, X, flags.
        #at BASIC_INIT_VECTORS
        ldx #BASIC_VECTOR_BYTES - 1
-       lda basicVectors,x
        sta IERROR,x
        dex
        bpl -
        rts

; ---------------------------------------------------------------------------------------------------
; The timer interrupt: jiffy clock, keyboard scan, then the CIA acknowledged.
        #at KERNAL_IRQ_DEFAULT
        inc TIME + 2
        bne +
        inc TIME + 1
        bne +
        inc TIME
+       jsr scnkey
        lda CIA1_ICR
        pla
        tay
        pla
        tax
        pla
        rti

; ---------------------------------------------------------------------------------------------------
; Reset: a cartridge with CBM80 at $8004 gets control through its cold-start vector; without one,
;   the machine is set up and BASIC's cold start runs.
        #at KERNAL_RESET
        ldx #$ff
        sei
        txs
        cld
        jsr cartridgeCheck
        bne +
        jmp ($8000)
+       jmp coldStart

; cartridgeCheck: whether CBM80 lies at $8004 as the CPU sees it now, a cartridge bank or the RAM there.
; Out: Z set when it does.   Uses: A, X, flags.
        #at KERNAL_CARTRIDGE_CHECK
cartridgeCheck
        ldx #len(CARTRIDGE_SIGNATURE)
-       lda signature - 1,x
        cmp $8003,x
        bne +
        dex
        bne -
+       rts

; RESTOR: the RAM vectors.   Uses: A, X, flags.
        #at KERNAL_RESTOR
        ldx #VECTOR_BYTES - 1
-       lda vectors,x
        sta CINV,x
        dex
        bpl -
        rts

; The end of the RAM set-up: bottom of memory $0800, screen page $04.   Uses: A, flags.
        #at KERNAL_RAMTAS_TAIL
        lda #0
        sta MEMSTR
        lda #$08
        sta MEMSTR + 1
        lda #>SCREEN
        sta HIBASE
        rts

; IOINIT: processor port, CIA 1 (keyboard columns out, rows in, every interrupt off), CIA 2, then the
;   timer interrupt.   Uses: A, flags.
        #at KERNAL_IOINIT
        lda #$7f
        sta CIA1_ICR
        sta CIA2_ICR
        sta CIA1_PRA
        lda #$ff
        sta CIA1_DDRA
        lda #0
        sta CIA1_DDRB
        lda #$e7
        sta PORT
        lda #$2f
        sta $00
        lda #$03
        sta CIA2_DDRA
        lda #$03                ; VIC bank 0
        sta CIA2_PRA
        jmp KERNAL_SETTIMER

; The timer interrupt every 1/60 s: the latch for PAL or NTSC, interrupt on, timer A continuous.
        #at KERNAL_SETTIMER
        lda PALNTS
        beq _ntsc
        lda #<TIMER_PAL
        sta CIA1_TA_LO
        lda #>TIMER_PAL
        jmp _high
_ntsc   lda #<TIMER_NTSC
        sta CIA1_TA_LO
        lda #>TIMER_NTSC
_high   sta CIA1_TA_HI
        lda #$81
        sta CIA1_ICR
        lda #$11                ; start, force load, continuous
        sta CIA1_CRA
        rts

; SETMEMTOP: top of memory := X (low), Y (high).
        #at KERNAL_SETMEMTOP
        stx MEMSIZ
        sty MEMSIZ + 1
        rts

; The NMI (the RESTORE key, CIA 2): on through NMINV with interrupts off.
        #at KERNAL_NMI
        sei
        jmp (NMINV)
; NMINV's default: A, X and Y saved and CIA 2's NMI sources off, as the C64's KERNAL does; a cartridge
;   with CBM80 at $8004 gets control through its warm-start vector, the saved registers and the NMI's
;   frame left on the stack. Otherwise the interrupted code goes on: the C64's KERNAL would first start
;   BASIC warm if RUN/STOP is held and serve RS-232, which this KERNAL has neither of.
        #at KERNAL_NMI_DEFAULT
        pha
        txa
        pha
        tya
        pha
        lda #$7f
        sta CIA2_ICR
        jsr cartridgeCheck
        bne +
        jmp ($8002)
+       pla
        tay
        pla
        tax
        pla
        rti

; BRK: BASIC's warm start, as on a C64 without a monitor.
        #at KERNAL_BRK_DEFAULT
        jmp (BASIC_WARM)

; The hardware IRQ and BRK entry: saves A, X, Y and tells BRK from IRQ by the B bit that BRK pushed.
        #at KERNAL_IRQ
        pha
        txa
        pha
        tya
        pha
        tsx
        lda $0104,x
        and #$10
        beq +
        jmp (CBINV)
+       jmp (CINV)

; CINT: VIC-II (screen at $0400, the compare line 311), screen cleared in light blue on blue, the
;   keyboard buffer's size, then PAL detection: wait for the beam to reach line 0; on the way it has
;   passed line 311, which only a PAL C64 has, and latched the compare.   Uses: A, X, Y, flags.
        #at KERNAL_CINT
        lda #$9b                ; screen on, 25 rows, compare line bit 8 set
        sta VIC_CONTROL1
        lda #$37
        sta VIC_RASTER
        lda #$08                ; 40 columns, as the C64 KERNAL's register table sets them
        sta VIC_CONTROL2
        lda #$14
        sta VIC_MEMORY
        lda #$0e
        sta VIC_BORDER
        sta COLOR
        lda #$06
        sta VIC_BACKGROUND
        lda #10
        sta XMAX
        lda #NO_KEY
        sta LSTX
        jsr clearScreen
-       lda VIC_RASTER          ; off line 0 first, so that the wait below covers line 311
        beq -
-       lda VIC_RASTER
        bne -
        bit VIC_CONTROL1
        bmi -                   ; line 256, not 0
        lda VIC_IRQ
        and #$01
        sta PALNTS
        jmp KERNAL_SETTIMER

        #at KERNAL_CHROUT
        jmp (IBSOUT)
        #at KERNAL_GETIN
        jmp (IGETIN)

        #at $fffa
        .word KERNAL_NMI, KERNAL_RESET, KERNAL_IRQ
        .cerror * != $0000 && * != $10000, "the KERNAL image ends at $ffff"
