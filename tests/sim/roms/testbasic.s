; A tiny BASIC for the tests: cold and warm start, NEW, LOAD's relinking of the lines, RUN's set-up, a
; statement loop that runs END, REM, GOTO and SYS (as in the line "10 SYS 2061" in front of a machine-code
; program) and takes any other statement for a syntax error, STROUT, the error routine that prints
; "?NAME  ERROR IN LINE" and READY., and the direct-mode loop. Where the simulator watches BASIC's path
; (the error routine ERROR at $A437 with the error's number in X, on through IERROR at $0300; CURLIN;
; the table of the error messages' addresses at $A328; READY. at $A474, on through IMAIN at $0302) it
; keeps the C64's addresses and ways. 8192 bytes for $a000-$bfff.

        .include "testroms.inc"

TOKEN_END    = $80
TOKEN_GOTO   = $89
TOKEN_REM    = $8f
TOKEN_SYS    = $9e
ERROR_SYNTAX = 11
ERROR_UNDEFD_STATEMENT = 17
NO_ERROR     = $80              ; X with bit 7 set at IERROR: READY. without an error message
DIRECT_MODE  = $ff              ; CURLIN + 1 in direct mode
LINE_DIGIT_LIMIT = $18          ; GOTO's LINGET ($A96B) takes no digit once the number's high byte passes it

        * = BASIC_COLD
        .word cold, warm
        .cerror * != BASIC_ERROR_DEFAULT, "IERROR's default"
        jmp errorVector
        .cerror * != BASIC_MAIN, "the direct-mode loop's entry"
main    jsr KERNAL_GETIN        ; waits for input that no test types
        jmp main
        .cerror * != BASIC_STUB, "the other vectors' target"
        rts

; cold: BASIC's power-on start, when no cartridge took the reset.
cold    jsr BASIC_INIT_VECTORS
        jsr BASIC_INIT_RAM
        jsr BASIC_NEW
; warm: the warm start after BRK ($E37B on a C64, which goes on at $E386 as here), END, and the end of the
;   program: READY. without an error.
warm    ldx #NO_ERROR
        jmp (IERROR)

; errorVector: IERROR's default, as the C64's at $E38B: X with bit 7 set is READY. alone, any other the
;   error's message first.
errorVector
        txa
        bmi +
        jmp printError
+       jmp BASIC_READY

; printLine: " IN " and CURLIN in decimal, without leading zeros, as $BDC2 prints them.
;   Uses: A, X, Y, flags, LINNUM, TEMP.
printLine
        lda #<inWord
        ldy #>inWord
        jsr BASIC_STROUT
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

; chrget: TXTPTR to the next byte of the text, spaces skipped, as CHRGET ($0073) in the C64's zero page
;   does. Out: A the byte; Z set for a 0 byte (the line's end) and a colon (the statement's); carry clear
;   for a digit.   Uses: Y, flags.
chrget  inc TXTPTR
        bne +
        inc TXTPTR + 1
+       ldy #0
        lda (TXTPTR),y
        cmp #":"
        bcs _done
        cmp #" "
        beq chrget
        sec
        sbc #"0"
        sec
        sbc #$d0                ; A as it was, carry clear for "0" to "9"
_done   rts

; number: LINNUM := the decimal number whose first byte chrget has read (in A, carry clear for a digit),
;   up to the first byte that is no digit, which A and TXTPTR are left on. X: the highest high byte of
;   LINNUM that takes another digit, above it a syntax error (LINE_DIGIT_LIMIT for a line number; SYS
;   gives $ff, and an address past 65535 wraps here).   Uses: A, Y, flags, TEMP.
number  ldy #0
        sty LINNUM
        sty LINNUM + 1
_digit  bcs _done
        cpx LINNUM + 1
        bcs +
        ldx #ERROR_SYNTAX
        jmp BASIC_ERROR
+       and #$0f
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
        bcc +
        inc LINNUM + 1
+       jsr chrget
        jmp _digit
_done   rts

; fndlin: LOWTR := the line LINNUM, searched from TXTTAB on as FNDLIN ($A613) does: up to the end of the
;   program or a line of a higher number. Out: carry set when the line is there.   Uses: A, X, Y, flags.
fndlin  lda TXTTAB
        ldx TXTTAB + 1
_line   sta LOWTR
        stx LOWTR + 1
        ldy #1
        lda (LOWTR),y
        beq _missing            ; a link whose high byte is 0: the end of the program
        ldy #3
        lda LINNUM + 1
        cmp (LOWTR),y
        bcc _missing            ; the line's number is higher
        bne _on
        dey
        lda LINNUM
        cmp (LOWTR),y
        bcc _missing
        beq _found              ; carry set
_on     ldy #1
        lda (LOWTR),y
        tax
        dey
        lda (LOWTR),y
        jmp _line
_missing clc
_found  rts

; ---------------------------------------------------------------------------------------------------
; The error messages, each ended by its last character with bit 7 set, at the C64's addresses: their
; texts from $A19E, the addresses of errors 1 to 30 from $A328, which the error routine reads by the
; error's number; then the words it prints around them.
        .cerror * > $a19e, "the code before the error messages overlaps them"
        * = $a19e
e1  .shift "TOO MANY FILES"
e2  .shift "FILE OPEN"
e3  .shift "FILE NOT OPEN"
e4  .shift "FILE NOT FOUND"
e5  .shift "DEVICE NOT PRESENT"
e6  .shift "NOT INPUT FILE"
e7  .shift "NOT OUTPUT FILE"
e8  .shift "MISSING FILE NAME"
e9  .shift "ILLEGAL DEVICE NUMBER"
e10 .shift "NEXT WITHOUT FOR"
e11 .shift "SYNTAX"
e12 .shift "RETURN WITHOUT GOSUB"
e13 .shift "OUT OF DATA"
e14 .shift "ILLEGAL QUANTITY"
e15 .shift "OVERFLOW"
e16 .shift "OUT OF MEMORY"
e17 .shift "UNDEF'D STATEMENT"
e18 .shift "BAD SUBSCRIPT"
e19 .shift "REDIM'D ARRAY"
e20 .shift "DIVISION BY ZERO"
e21 .shift "ILLEGAL DIRECT"
e22 .shift "TYPE MISMATCH"
e23 .shift "STRING TOO LONG"
e24 .shift "FILE DATA"
e25 .shift "FORMULA TOO COMPLEX"
e26 .shift "CAN'T CONTINUE"
e27 .shift "UNDEF'D FUNCTION"
e28 .shift "VERIFY"
e29 .shift "LOAD"
        .cerror * != BASIC_ERROR_MESSAGES, "the error messages' addresses"
        .word e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15
        .word e16, e17, e18, e19, e20, e21, e22, e23, e24, e25, e26, e27, e28, e29, e30
okWord    .null $0d, "OK", $0d
        .cerror * != $a369, "the word behind an error's message"
errorWord .null "  ERROR"
inWord    .null " IN "
        .cerror * != $a376, "READY.'s text"
readyWord .null $0d, "READY.", $0d
e30 .shift "BREAK"

; ERROR: X = the error's number, on through IERROR.
        .cerror * > BASIC_ERROR, "the code before ERROR overlaps it"
        * = BASIC_ERROR
        jmp (IERROR)
; printError, $A43A on a C64: "?", the message of error X, "  ERROR" and, while a program runs (CURLIN's
;   high byte is no $ff), " IN " and the line; then READY.
printError
        txa
        asl a
        tax
        lda BASIC_ERROR_MESSAGES - 2,x
        sta STRPTR
        lda BASIC_ERROR_MESSAGES - 1,x
        sta STRPTR + 1
        lda #$0d
        jsr KERNAL_CHROUT
        lda #"?"
        jsr KERNAL_CHROUT
        ldy #0
-       lda (STRPTR),y
        pha
        and #$7f
        jsr KERNAL_CHROUT
        iny
        pla
        bpl -
        lda #<errorWord
        ldy #>errorWord
        jsr BASIC_STROUT
        ldy CURLIN + 1
        iny
        beq +
        jsr printLine
+       jmp BASIC_READY

; READY: "READY.", direct mode, then the direct-mode loop through IMAIN.
        .cerror * > BASIC_READY, "the code before READY overlaps it"
        * = BASIC_READY
        lda #<readyWord
        ldy #>readyWord
        jsr BASIC_STROUT
        lda #DIRECT_MODE
        sta CURLIN + 1
        jmp (IMAIN)

; ---------------------------------------------------------------------------------------------------
; LINKPRG: from TXTTAB on, each line's link := the address behind its 0 byte, until a link whose high
;   byte is 0. As on a C64, the scan for the 0 byte starts at the line's sixth byte.
;   Uses: A, X, Y, flags, TEMP.
        .cerror * > BASIC_LINKPRG, "the code before LINKPRG overlaps it"
        * = BASIC_LINKPRG
linkprg lda TXTTAB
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

; NEWSTT: the statement loop. TXTPTR is on the byte behind the last statement: a 0 byte ends the line,
;   and the next line's link with a high byte of 0 ends the program, which goes on as END does ($A84B);
;   else the line's number goes to CURLIN. A colon ends the statement; anything else is a syntax error.
;   Then the next statement runs.
        .cerror * > BASIC_NEWSTT, "the code before NEWSTT overlaps it"
        * = BASIC_NEWSTT
newstt  ldy #0
        lda (TXTPTR),y
        beq _line
        cmp #":"
        beq gone
        ldx #ERROR_SYNTAX
        jmp BASIC_ERROR
_line   ldy #2
        lda (TXTPTR),y
        bne +
        jmp warm
+       iny
        lda (TXTPTR),y
        sta CURLIN
        iny
        lda (TXTPTR),y
        sta CURLIN + 1
        tya
        clc
        adc TXTPTR
        sta TXTPTR
        bcc gone
        inc TXTPTR + 1
; gone: the statement behind TXTPTR, then the statement loop again.
gone    jsr chrget
        jsr execute
        jmp BASIC_NEWSTT

; execute: the statement whose first byte chrget has read. END, REM, GOTO and SYS; an empty statement
;   does nothing; any other is a syntax error.
execute beq _done
        cmp #TOKEN_SYS
        beq sys
        cmp #TOKEN_GOTO
        beq goto
        cmp #TOKEN_REM
        beq rem
        cmp #TOKEN_END
        bne +
        jmp warm                ; END ($A831): READY. without an error
+       ldx #ERROR_SYNTAX
        jmp BASIC_ERROR
_done   rts

; SYS n: calls n, a decimal address; the routine's RTS returns to the statement loop, as the C64's SYS
;   has it return through $E147.
sys     jsr chrget
        ldx #$ff
        jsr number
        jmp (LINNUM)

; GOTO n: BASIC goes on in front of the line n, or stops with UNDEF'D STATEMENT in the GOTO's line. The
;   C64's GOTO ($A8A0) searches from the next line when n lies ahead, which finds the same line in a
;   program whose lines ascend.
goto    jsr chrget
        ldx #LINE_DIGIT_LIMIT
        jsr number
        jsr fndlin
        bcs +
        ldx #ERROR_UNDEFD_STATEMENT
        jmp BASIC_ERROR
+       lda LOWTR
        sec
        sbc #1
        sta TXTPTR
        lda LOWTR + 1
        sbc #0
        sta TXTPTR + 1
        rts

; REM: the rest of the line is the remark; TXTPTR to the line's 0 byte.   Uses: A, Y, flags.
rem     ldy #0
-       lda (TXTPTR),y
        beq +
        iny
        bne -
+       tya
        clc
        adc TXTPTR
        sta TXTPTR
        bcc +
        inc TXTPTR + 1
+       rts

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
