; A tiny BASIC for the tests: cold and warm start, NEW, LOAD's relinking of the lines, RUN's set-up,
; the statement loop with a few statements (see "The statements" below: SYS, as in the line "10 SYS 2061"
; in front of a machine-code program, and what "10 SYS 2200:A=A+1:IF A<3 GOTO 10" needs), STROUT, the
; error routine that prints "?NAME  ERROR IN LINE" and READY., and the direct-mode loop. 8192 bytes for
; $a000-$bfff.

        .include "testroms.inc"

ERROR_SYNTAX = 11
ERROR_UNDEFD_STATEMENT = 17

; The tokens of the statements and operators below.
TOKEN_GOTO   = $89
TOKEN_IF     = $8b
TOKEN_REM    = $8f
TOKEN_SYS    = $9e
TOKEN_THEN   = $a7
TOKEN_PLUS   = $aa
TOKEN_MINUS  = $ab
TOKEN_GREATER = $b1     ; the relations in token order >, =, <
TOKEN_EQUAL  = $b2
TOKEN_LESS   = $b3

; BASIC's work areas that only this image uses, at the C64's addresses.
ARYTAB      = $2f       ; $2f/$30: start of arrays, the end of the variables
STREND      = $31       ; $31/$32: end of arrays
FRETOP      = $33       ; $33/$34: bottom of the strings
VARNAM      = $45       ; $45/$46: the name of the variable sought
VARPNT      = $47       ; $47/$48: the value of the variable found or made
RELATION    = $4d       ; the mask of the relations read: > 1, = 2, < 4
LOWTR       = $5f       ; $5f/$60: the line or variable that a search has come to
FAC         = $61       ; FAC1, BASIC's floating-point accumulator: here a whole number, low byte first
ARG         = $69       ; FAC2: the left side of an operation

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

; NEW: an empty program, the start of variables right behind its two 0 bytes (the C64's NEW goes on
;   into RUNC).   Uses: A, Y, flags.
        .cerror * > BASIC_NEW, "the code before NEW overlaps it"
        * = BASIC_NEW
        lda #0
        tay
        sta (TXTTAB),y
        iny
        sta (TXTTAB),y
        jmp variablesBehindNew

; RUNC: the text pointer in front of the program, as RUN leaves it, then CLR: no variables, arrays or
;   strings (the C64's CLR also closes files, sets READ back and empties the stack).   Uses: A, flags.
        .cerror * > BASIC_RUNC, "the code before RUNC overlaps it"
        * = BASIC_RUNC
        lda TXTTAB
        sec
        sbc #1
        sta TXTPTR
        lda TXTTAB + 1
        sbc #0
        sta TXTPTR + 1
        lda VARTAB
        sta ARYTAB
        sta STREND
        lda VARTAB + 1
        sta ARYTAB + 1
        sta STREND + 1
        lda MEMSIZ_ZP
        sta FRETOP
        lda MEMSIZ_ZP + 1
        sta FRETOP + 1
        rts

; NEWSTT, the statement loop: TXTPTR points at the last byte before the next statement. A colon goes
;   on in the same line; a 0 byte ends the line, and the next one starts behind it with its link (the
;   program's end where the link's high byte is 0: READY.) and its number (CURLIN); anything else is a
;   syntax error. The statement runs from BASIC_STATEMENT_DONE - 3, whose JSR GONE returns to
;   BASIC_STATEMENT_DONE, which goes on here: as on a C64, a statement (SYS's machine code too) ends
;   with RTS.
        .cerror * > BASIC_NEWSTT, "the code before NEWSTT overlaps it"
        * = BASIC_NEWSTT
newstt  ldy #0
        lda (TXTPTR),y
        beq _line
        cmp #":"
        beq _run
        jmp syntaxError
_line   ldy #2
        lda (TXTPTR),y          ; the next line's link, high byte
        bne +
        jmp warm                ; the program's end: READY.
+       iny
        lda (TXTPTR),y
        sta CURLIN
        iny
        lda (TXTPTR),y
        sta CURLIN + 1
        lda TXTPTR              ; on to the number's last byte, in front of the line's text
        clc
        adc #4
        sta TXTPTR
        bcc _run
        inc TXTPTR + 1
_run    jmp BASIC_STATEMENT_DONE - 3

        .cerror * > BASIC_STATEMENT_DONE - 3, "the statement loop overlaps the statement's call"
        * = BASIC_STATEMENT_DONE - 3
        jsr gone
        .cerror * != BASIC_STATEMENT_DONE, "a statement returns to BASIC_STATEMENT_DONE"
        jmp BASIC_NEWSTT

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

; ---------------------------------------------------------------------------------------------------
; The statements: SYS, IF, GOTO, REM and the assignment, as far as "10 SYS 2200:A=A+1:IF A<3 GOTO 10"
; and programs of REM lines need them, the rest a syntax error. As on a C64, GONE reads a statement's
; first byte with CHRGET; a token from the table runs its routine, which GONE enters through CHRGET with
; the byte behind the token in A; a letter starts an assignment (LET itself left out). Numbers are whole,
; 0 to 65535 (a subtraction below 0 wraps), kept in FAC's first two bytes while an expression is
; evaluated, and stored in a variable in the C64's five-byte floating-point format: the exponent ($80 +
; the number of binary digits, 0 for the number 0), then the mantissa from its first 1 bit on, whose
; place holds the sign (0: positive). A variable is a number of one or two letters and digits (more are
; read and do not count), 7 bytes from VARTAB up as on a C64, its name and then its value; a new one
; goes to ARYTAB, which moves up behind it with the end of arrays (there are no arrays here).

; gone: runs the statement behind TXTPTR; gone3: the one whose first byte CHRGET just read.
; Uses: A, X, Y, flags, and what the statement uses.
gone    jsr chrget
gone3   beq _empty              ; nothing behind a colon, or an empty line
        bcc syntaxError         ; a digit starts no statement
        cmp #$80
        bcs +
        jmp let                 ; a letter: an assignment
+        ldx #STATEMENT_COUNT - 1
-       cmp statementTokens,x
        beq _found
        dex
        bpl -
        bmi syntaxError
_found  lda statementHigh,x
        pha
        lda statementLow,x
        pha
        jmp chrget              ; its RTS enters the statement's routine
_empty  rts

statementTokens .byte TOKEN_SYS, TOKEN_IF, TOKEN_GOTO, TOKEN_REM
statementLow    .byte <(sysStatement - 1), <(ifStatement - 1), <(gotoStatement - 1), <(remStatement - 1)
statementHigh   .byte >(sysStatement - 1), >(ifStatement - 1), >(gotoStatement - 1), >(remStatement - 1)
STATEMENT_COUNT = statementLow - statementTokens
        .cerror statementHigh - statementLow != STATEMENT_COUNT, "a statement's token and routine go together"

syntaxError
        ldx #ERROR_SYNTAX
        jmp (IERROR)

; chrget: TXTPTR one byte on; chrgot: the byte at TXTPTR again. Both skip spaces and return the byte in A,
;   Z set for 0 and ":" (a statement's end), the carry clear for a digit, as the C64's CHRGET at $0073.
;   Uses: A, Y, flags.
chrget  inc TXTPTR
        bne chrgot
        inc TXTPTR + 1
chrgot  ldy #0
        lda (TXTPTR),y
        cmp #":"
        bcs _done               ; ":" and above: the carry set, Z for ":"
        cmp #" "
        beq chrget
        sec
        sbc #"0"
        sec
        sbc #$100 - "0"         ; A as it was, the carry clear for "0" to "9"
_done   rts

; isLetter: the carry set where A is a letter, "A" to "Z".   Uses: flags.
isLetter
        cmp #"Z" + 1
        bcs +
        cmp #"A"
        rts
+       clc
        rts

; linget: LINNUM := the decimal number at TXTPTR, its first digit in A with the carry clear from CHRGET;
;   TXTPTR left on the byte behind it.   Uses: A, Y, flags, TEMP.
linget  ldy #0
        sty LINNUM
        sty LINNUM + 1
_digit  bcs _done
        and #$0f
        pha                     ; LINNUM := LINNUM x 10 + the digit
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

; ptrget: VARPNT := the value of the variable whose name starts at TXTPTR (CHRGOT reads its first
;   byte), made with the value 0 behind the others where there is none yet. TXTPTR left behind the name.
;   Uses: A, X, Y, flags, VARNAM, LOWTR.
ptrget  jsr chrgot
        jsr isLetter
        bcc syntaxError
        sta VARNAM
        lda #0
        sta VARNAM + 1
        jsr chrget
        bcc _second             ; a digit
        jsr isLetter
        bcc _search
_second sta VARNAM + 1
_rest   jsr chrget
        bcc _rest
        jsr isLetter
        bcs _rest
_search lda VARTAB
        sta LOWTR
        lda VARTAB + 1
        sta LOWTR + 1
_next   lda LOWTR               ; the variables end at ARYTAB
        cmp ARYTAB
        lda LOWTR + 1
        sbc ARYTAB + 1
        bcs _make
        ldy #0
        lda (LOWTR),y
        cmp VARNAM
        bne _on
        iny
        lda (LOWTR),y
        cmp VARNAM + 1
        beq _found
_on     lda LOWTR
        clc
        adc #7
        sta LOWTR
        bcc _next
        inc LOWTR + 1
        bne _next
_make   ldy #0                  ; at ARYTAB: the name, then the value 0
        lda VARNAM
        sta (LOWTR),y
        iny
        lda VARNAM + 1
        sta (LOWTR),y
        lda #0
-       iny
        sta (LOWTR),y
        cpy #6
        bne -
        lda ARYTAB
        clc
        adc #7
        sta ARYTAB
        sta STREND
        lda ARYTAB + 1
        adc #0
        sta ARYTAB + 1
        sta STREND + 1
_found  lda LOWTR
        clc
        adc #2
        sta VARPNT
        lda LOWTR + 1
        adc #0
        sta VARPNT + 1
        rts

; term: FAC := the number or the variable's value at TXTPTR (CHRGOT reads its first byte).
;   Uses: A, X, Y, flags.
term    jsr chrgot
        bcs _variable
        jsr linget
        lda LINNUM
        sta FAC
        lda LINNUM + 1
        sta FAC + 1
        rts
_variable
        jsr ptrget
        ldy #0
        sty FAC
        sty FAC + 1
        lda (VARPNT),y          ; the exponent: 0 for the number 0
        beq _done
        tax
        iny
        lda (VARPNT),y
        ora #$80                ; the mantissa's first 1 bit, in place of the sign
        sta FAC + 1
        iny
        lda (VARPNT),y
        sta FAC
-       cpx #$80 + 16
        bcs _done
        lsr FAC + 1
        ror FAC
        inx
        bne -
_done   rts

; sum: FAC := terms added and subtracted, from the left.   Uses: A, X, Y, flags, ARG.
sum     jsr term
_more   jsr chrgot
        cmp #TOKEN_PLUS
        beq +
        cmp #TOKEN_MINUS
        bne _done
+       pha
        lda FAC
        sta ARG
        lda FAC + 1
        sta ARG + 1
        jsr chrget
        jsr term
        pla
        cmp #TOKEN_PLUS
        beq _add
        lda ARG
        sec
        sbc FAC
        sta FAC
        lda ARG + 1
        sbc FAC + 1
        sta FAC + 1
        jmp _more
_add    lda ARG
        clc
        adc FAC
        sta FAC
        lda ARG + 1
        adc FAC + 1
        sta FAC + 1
        jmp _more
_done   rts

; frmevl: FAC := the expression at TXTPTR (CHRGOT reads its first byte): a sum, or two sums with a
;   relation between them (>, =, <, or two of them), -1 ($ffff) where it holds and 0 where it does not,
;   as on a C64, which also collects the relation as the mask of >, =, < in bits 0, 1, 2. TXTPTR left on
;   the byte behind it.   Uses: A, X, Y, flags, ARG, RELATION, the stack.
frmevl  jsr sum
        lda #0
        sta RELATION
_relation
        jsr chrgot
        sec
        sbc #TOKEN_GREATER
        cmp #3
        bcs _compare            ; no (further) relation
        tax
        lda relationBits,x
        ora RELATION
        sta RELATION
        jsr chrget
        jmp _relation
_compare
        lda RELATION
        beq _done               ; a sum alone
        lda FAC + 1
        pha
        lda FAC
        pha
        jsr sum
        pla
        sta ARG
        pla
        sta ARG + 1
        lda ARG + 1             ; how the left side stands to the right one
        cmp FAC + 1
        bne +
        lda ARG
        cmp FAC
        bne +
        ldx #2                  ; equal
        bne _holds
+       ldx #1                  ; above, where the compare that differed left the carry set
        bcs _holds
        ldx #4                  ; below
_holds  txa
        and RELATION
        beq +
        lda #$ff
+       sta FAC
        sta FAC + 1
_done   rts
relationBits .byte 1, 2, 4
        .cerror TOKEN_EQUAL != TOKEN_GREATER + 1 || TOKEN_LESS != TOKEN_GREATER + 2, "the relations' tokens follow each other"

; let: the variable := the expression behind "=".   Uses: A, X, Y, flags, and what frmevl uses.
let     jsr ptrget
        lda VARPNT + 1
        pha
        lda VARPNT
        pha
        jsr chrgot
        cmp #TOKEN_EQUAL
        beq +
        jmp syntaxError
+       jsr chrget
        jsr frmevl
        pla
        sta VARPNT
        pla
        sta VARPNT + 1
        ldy #0                  ; the exponent: 0 for the number 0, which needs no shift
        lda FAC
        ora FAC + 1
        beq _store
        ldx #$80 + 16
-       lda FAC + 1             ; shifted up until the first 1 bit is bit 15
        bmi +
        asl FAC
        rol FAC + 1
        dex
        bne -
+       txa
_store  sta (VARPNT),y
        iny
        lda FAC + 1
        and #$7f                ; the sign in place of the first 1 bit: positive
        sta (VARPNT),y
        iny
        lda FAC
        sta (VARPNT),y
        lda #0
        iny
        sta (VARPNT),y
        iny
        sta (VARPNT),y
        rts

; sysStatement: SYS address: the machine code there runs as the statement, and its RTS ends it (the
;   C64's SYS also loads A, X, Y and P from $030c-$030f first).
sysStatement
        jsr frmevl
        jmp (FAC)

; ifStatement: IF expression THEN statement or line number, or IF expression GOTO line number; where
;   the expression is 0, the rest of the line is skipped as by REM.
ifStatement
        jsr frmevl
        jsr chrgot
        cmp #TOKEN_GOTO
        beq +
        cmp #TOKEN_THEN
        beq _then
        jmp syntaxError
_then   jsr chrget
+       lda FAC
        ora FAC + 1
        beq remStatement
        jsr chrgot
        bcc gotoStatement       ; a line number
        jmp gone3

; gotoStatement: on at the line whose number follows, found as the C64's FNDLIN finds it: the first
;   line from the program's start whose number is not below it (the numbers rise), and it must be that
;   number, else ?UNDEF'D STATEMENT ERROR. (The C64 starts the search at the line after the current one
;   where the number is higher: the same line.) TXTPTR goes to the byte in front of the line, the 0
;   that ends the line before it or the one in front of the program, so that the statement loop starts
;   the line.   Uses: A, X, Y, flags, TEMP, LOWTR.
gotoStatement
        jsr linget
        lda TXTTAB
        sta LOWTR
        lda TXTTAB + 1
        sta LOWTR + 1
_line   ldy #1
        lda (LOWTR),y
        beq _undefined          ; the end of the text
        ldy #3
        lda (LOWTR),y           ; the line's number, high byte
        cmp LINNUM + 1
        bne +
        dey
        lda (LOWTR),y
        cmp LINNUM
        beq _found
+       bcs _undefined          ; above the number sought
        ldy #0
        lda (LOWTR),y
        tax
        iny
        lda (LOWTR),y
        sta LOWTR + 1
        stx LOWTR
        jmp _line
_found  lda LOWTR
        sec
        sbc #1
        sta TXTPTR
        lda LOWTR + 1
        sbc #0
        sta TXTPTR + 1
        rts
_undefined
        ldx #ERROR_UNDEFD_STATEMENT
        jmp (IERROR)

; variablesBehindNew: NEW's end, the start of variables behind the empty program's two 0 bytes.
;   Uses: A, flags.
variablesBehindNew
        lda TXTTAB
        clc
        adc #2
        sta VARTAB
        lda TXTTAB + 1
        adc #0
        sta VARTAB + 1
        rts

; remStatement: the rest of the line is skipped: TXTPTR stops at its 0 byte.   Uses: A, Y, flags.
remStatement
        ldy #0
-       lda (TXTPTR),y
        beq +
        inc TXTPTR
        bne -
        inc TXTPTR + 1
        bne -
+       rts

        .cerror * > $c000, "the BASIC image ends at $bfff"
        * = $bfff
        .byte 0
