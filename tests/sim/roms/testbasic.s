; A tiny BASIC for the tests: cold and warm start, NEW, LOAD's relinking of the lines, RUN's set-up,
; a statement loop that knows one statement (SYS, as in the line "10 SYS 2061" in front of a
; machine-code program), STROUT, the error routine that prints "?NAME  ERROR IN LINE" and READY., and
; the direct-mode loop. 8192 bytes for $a000-$bfff.

        .include "testroms.inc"

TOKEN_SYS   = $9e
ERROR_SYNTAX = 11

        * = BASIC_COLD
        .word cold, warm
        .cerror * != BASIC_ERROR, "the error routine's entry"
        jmp error
        .cerror * != BASIC_MAIN, "the direct-mode loop's entry"
main    jsr KERNAL_GETIN        ; waits for input that no test types
        jmp main
        .cerror * != BASIC_STUB, "the other vectors' target"
        rts

; cold: BASIC's power-on start, when no cartridge took the reset.
cold    jsr BASIC_INIT_VECTORS
        jsr BASIC_INIT_RAM
        jsr BASIC_NEW
        ldx #$80
        jmp (IERROR)

; warm: the warm start after BRK: READY. without an error.
warm    ldx #$80
        jmp (IERROR)

; error: X = the error number: "?NAME  ERROR", " IN LINE" while a program runs, then READY. and the
;   direct-mode loop; X with bit 7 set: READY. only.
error   txa
        bmi ready
        lda #$0d
        jsr KERNAL_CHROUT
        lda #"?"
        jsr KERNAL_CHROUT
        txa
        asl a
        tax
        lda errorNames - 2,x
        ldy errorNames - 1,x
        jsr BASIC_STROUT
        lda #<errorWord
        ldy #>errorWord
        jsr BASIC_STROUT
        lda CURLIN + 1
        cmp #$ff
        beq ready
        lda #<inWord
        ldy #>inWord
        jsr BASIC_STROUT
        jsr printLine
ready   lda #<readyWord
        ldy #>readyWord
        jsr BASIC_STROUT
        lda #$ff
        sta CURLIN + 1          ; direct mode
        jmp (IMAIN)

; printLine: CURLIN in decimal, without leading zeros.   Uses: A, X, Y, flags, LINNUM.
printLine
        lda CURLIN
        sta LINNUM
        lda CURLIN + 1
        sta LINNUM + 1
        ldx #0                  ; power of ten: 10000, 1000, 100, 10, 1
        ldy #0                  ; 1 once a digit other than a leading zero is printed
_power  lda #"0"
        sta TEMP
_count  lda LINNUM
        sec
        sbc tensLow,x
        sta TEMP + 1
        lda LINNUM + 1
        sbc tensHigh,x
        bcc _digit
        sta LINNUM + 1
        lda TEMP + 1
        sta LINNUM
        inc TEMP
        bne _count
_digit  lda TEMP
        cpx #4
        beq _print              ; the last digit, even a 0
        cmp #"0"
        bne _print
        cpy #0
        beq _skip
_print  jsr KERNAL_CHROUT
        ldy #1
_skip   inx
        cpx #5
        bne _power
        rts
tensLow  .byte <10000, <1000, <100, <10, <1
tensHigh .byte >10000, >1000, >100, >10, >1

errorWord .null "  ERROR"
inWord    .null " IN "
readyWord .null $0d, "READY.", $0d
errorNames
        .word e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15
        .word e16, e17, e18, e19, e20, e21, e22, e23, e24, e25, e26, e27, e28, e29, e30
        .word e30, e30                                   ; up to 32: the table read with ASL
e1  .null "TOO MANY FILES"
e2  .null "FILE OPEN"
e3  .null "FILE NOT OPEN"
e4  .null "FILE NOT FOUND"
e5  .null "DEVICE NOT PRESENT"
e6  .null "NOT INPUT FILE"
e7  .null "NOT OUTPUT FILE"
e8  .null "MISSING FILE NAME"
e9  .null "ILLEGAL DEVICE NUMBER"
e10 .null "NEXT WITHOUT FOR"
e11 .null "SYNTAX"
e12 .null "RETURN WITHOUT GOSUB"
e13 .null "OUT OF DATA"
e14 .null "ILLEGAL QUANTITY"
e15 .null "OVERFLOW"
e16 .null "OUT OF MEMORY"
e17 .null "UNDEF'D STATEMENT"
e18 .null "BAD SUBSCRIPT"
e19 .null "REDIM'D ARRAY"
e20 .null "DIVISION BY ZERO"
e21 .null "ILLEGAL DIRECT"
e22 .null "TYPE MISMATCH"
e23 .null "STRING TOO LONG"
e24 .null "FILE DATA"
e25 .null "FORMULA TOO COMPLEX"
e26 .null "CAN'T CONTINUE"
e27 .null "UNDEF'D FUNCTION"
e28 .null "VERIFY"
e29 .null "LOAD"
e30 .null "BREAK"

; ---------------------------------------------------------------------------------------------------
; LINKPRG: from TXTTAB on, each line's link := the address behind its 0 byte, until a link whose high
;   byte is 0. As on a C64, the scan for the 0 byte starts at the line's sixth byte.
;   Uses: A, X, Y, flags, TEMP.
        .cerror * > BASIC_LINKPRG, "the code before LINKPRG overlaps it"
        * = BASIC_LINKPRG
        lda TXTTAB
        sta TEMP
        lda TXTTAB + 1
        sta TEMP + 1
_line   ldy #1
        lda (TEMP),y
        beq _done               ; the end of the text
        ldy #4
_scan   iny
        lda (TEMP),y
        bne _scan
        iny                     ; Y: the next line's offset
        tya
        clc
        adc TEMP
        tax
        ldy #0
        sta (TEMP),y
        lda TEMP + 1
        adc #0
        iny
        sta (TEMP),y
        stx TEMP
        sta TEMP + 1
        jmp _line
_done   rts

; NEW: an empty program.   Uses: A, Y, flags.
        .cerror * > BASIC_NEW, "the code before NEW overlaps it"
        * = BASIC_NEW
        lda #0
        tay
        sta (TXTTAB),y
        iny
        sta (TXTTAB),y
        rts

; RUNC: the text pointer in front of the program, as RUN leaves it.   Uses: A, flags.
        .cerror * > BASIC_RUNC, "the code before RUNC overlaps it"
        * = BASIC_RUNC
        lda TXTTAB
        sec
        sbc #1
        sta TXTPTR
        lda TXTTAB + 1
        sbc #0
        sta TXTPTR + 1
        rts

; NEWSTT: runs the program's first line. A line is its link (0: the end), its number, then the
;   statement: SYS and a decimal address calls that address and then ends the program (READY.);
;   anything else is a syntax error in that line.
        .cerror * > BASIC_NEWSTT, "the code before NEWSTT overlaps it"
        * = BASIC_NEWSTT
        ldy #1
        lda (TXTTAB),y
        bne +
        jmp warm                ; no line: READY.
+       ldy #2
        lda (TXTTAB),y
        sta CURLIN
        iny
        lda (TXTTAB),y
        sta CURLIN + 1
        iny
        lda (TXTTAB),y
        cmp #TOKEN_SYS
        beq +
        ldx #ERROR_SYNTAX
        jmp (IERROR)
+       lda #0
        sta LINNUM
        sta LINNUM + 1
_digit  iny
        lda (TXTTAB),y
        cmp #" "
        beq _digit
        sec
        sbc #"0"
        cmp #10
        bcs _call
        pha                     ; LINNUM := LINNUM x 10 + digit
        lda LINNUM
        sta TEMP
        lda LINNUM + 1
        sta TEMP + 1
        asl LINNUM
        rol LINNUM + 1
        asl LINNUM
        rol LINNUM + 1
        lda LINNUM
        clc
        adc TEMP
        sta LINNUM
        lda LINNUM + 1
        adc TEMP + 1
        sta LINNUM + 1
        asl LINNUM
        rol LINNUM + 1
        pla
        clc
        adc LINNUM
        sta LINNUM
        bcc _digit
        inc LINNUM + 1
        bne _digit
_call   jsr _sys
        jmp warm
_sys    jmp (LINNUM)

; STROUT: prints the string at A (low) / Y (high) up to a 0 byte or a double quote.
; Out: X = 0.   Uses: A, Y, flags, STRPTR.
        .cerror * > BASIC_STROUT, "the code before STROUT overlaps it"
        * = BASIC_STROUT
        sta STRPTR
        sty STRPTR + 1
        ldy #0
-       lda (STRPTR),y
        beq +
        cmp #$22
        beq +
        jsr KERNAL_CHROUT
        iny
        bne -
        inc STRPTR + 1
        bne -
+       ldx #0
        rts

        .cerror * > $c000, "the BASIC image ends at $bfff"
        * = $bfff
        .byte 0
