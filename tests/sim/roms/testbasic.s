; A tiny BASIC for the tests: cold and warm start, NEW, LOAD's relinking of the lines, RUN's set-up with
; CLR, a statement loop that runs END, REM, GOTO, IF and SYS (as in the line "10 SYS 2061" in front of a
; machine-code program) and the assignment of whole numbers, as far as "10 SYS 2200:A=A+1:IF A<3 GOTO 10"
; needs them (see "The statements" below), and takes any other statement for a syntax error; STROUT, the
; error routine that prints "?NAME  ERROR IN LINE" and READY., and the direct-mode loop. Where the
; simulator watches BASIC's path (the statement loop NEWSTT at $A7AE, where RUN starts the program;
; LINKPRG at $A533; the error routine ERROR at $A437 with the error's number in X, on through IERROR at
; $0300; CURLIN; the table of the error messages' addresses at $A328; READY. at $A474, on through IMAIN
; at $0302) it keeps the C64's addresses and ways, and where a program may call BASIC or look at what it
; left (NEW at $A644 going on into RUNC at $A659, IGONE's $A7E4 and GONE3's $A7ED, BASIC's pointers and
; the variables' format) too. 8192 bytes for $a000-$bfff.

        .include "testroms.inc"

; The tokens of the statements and operators below.
TOKEN_END    = $80
TOKEN_GOTO   = $89
TOKEN_IF     = $8b
TOKEN_REM    = $8f
TOKEN_SYS    = $9e
TOKEN_THEN   = $a7
TOKEN_PLUS   = $aa
TOKEN_MINUS  = $ab
TOKEN_GREATER = $b1             ; the relations in token order >, =, <
TOKEN_EQUAL  = $b2
TOKEN_LESS   = $b3

ERROR_SYNTAX = 11
ERROR_UNDEFD_STATEMENT = 17
NO_ERROR     = $80              ; X with bit 7 set at IERROR: READY. without an error message
DIRECT_MODE  = $ff              ; CURLIN + 1 in direct mode
LINE_DIGIT_LIMIT = $18          ; LINGET ($A96B) takes no digit once the number's high byte passes it
NO_DIGIT_LIMIT = $ff            ; a number in an expression: past 65535 it wraps here
BASIC_STACK_TOP = $fa           ; where CLR leaves the stack pointer, but for its caller's return

; BASIC's work areas that only this image uses, at the C64's addresses.
ARYTAB      = $2f               ; $2f/$30: start of arrays, the end of the variables
STREND      = $31               ; $31/$32: end of arrays
FRETOP      = $33               ; $33/$34: bottom of the strings
DATPTR      = $41               ; $41/$42: where READ takes the next DATA item
VARNAM      = $45               ; $45/$46: the name of the variable sought
VARPNT      = $47               ; $47/$48: the value of the variable found or made
RELATION    = $4d               ; the mask of the relations read: > 1, = 2, < 4
FAC         = $61               ; FAC1, BASIC's floating-point accumulator: here a whole number, low byte first
ARG         = $69               ; FAC2: the left side of an operation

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

; chrget: TXTPTR one byte on; chrgot: the byte at TXTPTR again, as the C64's CHRGET ($0073) and CHRGOT
;   ($0079) in the zero page, copied there from the ROM at power-on. Both skip spaces and return the byte
;   in A, Z set for 0 and ":" (a statement's end), the carry clear for a digit.   Uses: A, Y, flags.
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

; isLetter: the carry set where A is a letter, "A" to "Z", as ISLETC ($B113).   Uses: flags.
isLetter
        cmp #"Z" + 1
        bcs +
        cmp #"A"
        rts
+       clc
        rts

; linget: LINNUM := the decimal number whose first byte chrget has read (in A, carry clear for a digit),
;   up to the first byte that is no digit, which A and TXTPTR are left on, as LINGET ($A96B). X: the
;   highest high byte of LINNUM that takes another digit, above it a syntax error (LINE_DIGIT_LIMIT for a
;   line number, as the C64's; NO_DIGIT_LIMIT in an expression, where the C64's floating point would
;   take any number).   Uses: A, Y, flags, TEMP.
linget  ldy #0
        sty LINNUM
        sty LINNUM + 1
_digit  bcs _done
        cpx LINNUM + 1
        bcs +
        jmp syntaxError
+       and #$0f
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

; NEW: an empty program, the start of variables right behind its two 0 bytes; as on the C64, whose NEW at
;   $A644 is these 21 bytes, it goes on into RUNC.   Uses: A, X, Y, flags.
        .cerror * > BASIC_NEW, "the code before NEW overlaps it"
        * = BASIC_NEW
        lda #0
        tay
        sta (TXTTAB),y
        iny
        sta (TXTTAB),y
        lda TXTTAB
        clc
        adc #2
        sta VARTAB
        lda TXTTAB + 1
        adc #0
        sta VARTAB + 1
        .cerror * != BASIC_RUNC, "NEW goes on into RUNC"

; RUNC: the text pointer in front of the program, as RUN leaves it (STXTPT, $A68E), then CLR ($A65E): no
;   variables, arrays or strings, READ back at the first DATA (RESTORE, $A81D), and the stack emptied but
;   for the caller's return address ($A67A), with the stack pointer at $fa as RUN leaves it. (The C64's
;   CLR also closes the files.)   Uses: A, X, Y, flags.
        * = BASIC_RUNC
        lda TXTTAB
        sec
        sbc #1
        sta TXTPTR
        sta DATPTR
        lda TXTTAB + 1
        sbc #0
        sta TXTPTR + 1
        sta DATPTR + 1
        lda MEMSIZ_ZP
        sta FRETOP
        lda MEMSIZ_ZP + 1
        sta FRETOP + 1
        lda VARTAB
        sta ARYTAB
        sta STREND
        lda VARTAB + 1
        sta ARYTAB + 1
        sta STREND + 1
        pla
        tay
        pla
        ldx #BASIC_STACK_TOP
        txs
        pha
        tya
        pha
        rts

; NEWSTT, the statement loop: TXTPTR is on the last byte before the next statement. A colon goes on in the
;   same line; a 0 byte ends the line, and the next one starts behind it with its link (the program's end
;   where the link's high byte is 0, which goes on as END does, $A84B) and its number (CURLIN); anything
;   else is a syntax error. Then the statement runs through IGONE ($0308), whose JMP lies at $A7E1 on the
;   C64, right in front of its default.
        .cerror * > BASIC_NEWSTT, "the code before NEWSTT overlaps it"
        * = BASIC_NEWSTT
newstt  ldy #0
        lda (TXTPTR),y
        beq _line
        cmp #":"
        beq _gone
        jmp syntaxError
_line   ldy #2
        lda (TXTPTR),y          ; the next line's link, high byte
        bne +
        jmp warm
+       iny
        lda (TXTPTR),y
        sta CURLIN
        iny
        lda (TXTPTR),y
        sta CURLIN + 1
        tya                     ; on to the number's last byte, in front of the line's text
        clc
        adc TXTPTR
        sta TXTPTR
        bcc _gone
        inc TXTPTR + 1
_gone   jmp (IGONE)

; gone: IGONE's default, at $A7E4 as on a C64: the statement behind TXTPTR, then the statement loop again.
;   A statement ends with RTS, SYS's machine code too, which returns to the JMP NEWSTT at $A7EA.
        .cerror * > BASIC_STATEMENT_DONE, "the statement loop overlaps IGONE's default"
        * = BASIC_STATEMENT_DONE
gone    jsr chrget
        jsr gone3
        jmp BASIC_NEWSTT

; ---------------------------------------------------------------------------------------------------
; The statements: END, SYS, IF, GOTO, REM and the assignment, as far as "10 SYS 2200:A=A+1:IF A<3 GOTO 10"
; and programs of REM lines need them, the rest a syntax error. As on a C64, GONE reads a statement's
; first byte with CHRGET; a token from the table runs its routine, which GONE3 enters through CHRGET with
; the byte behind the token in A; a letter starts an assignment (LET itself left out). Numbers are whole,
; 0 to 65535 (a subtraction below 0 wraps), kept in FAC's first two bytes while an expression is
; evaluated, and stored in a variable in the C64's five-byte floating-point format: the exponent ($80 +
; the number of binary digits, 0 for the number 0), then the mantissa from its first 1 bit on, whose
; place holds the sign (0: positive). A variable is a number of one or two letters and digits (more are
; read and do not count), 7 bytes from VARTAB up as on a C64, its name and then its value; a new one
; goes to ARYTAB, which moves up behind it with the end of arrays (there are no arrays here).

; gone3: runs the statement whose first byte CHRGET just read, at $A7ED as on a C64, where IF's THEN
;   goes on too.   Uses: A, X, Y, flags, and what the statement uses.
        .cerror * != $a7ed, "GONE3's address"
gone3   beq _empty              ; nothing behind a colon, or an empty line
        bcc syntaxError         ; a digit starts no statement
        cmp #$80
        bcs +
        jmp let                 ; a letter: an assignment
+       ldx #STATEMENT_COUNT - 1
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

statementTokens .byte TOKEN_END, TOKEN_SYS, TOKEN_IF, TOKEN_GOTO, TOKEN_REM
statementLow    .byte <(endStatement - 1), <(sysStatement - 1), <(ifStatement - 1), <(gotoStatement - 1), <(remStatement - 1)
statementHigh   .byte >(endStatement - 1), >(sysStatement - 1), >(ifStatement - 1), >(gotoStatement - 1), >(remStatement - 1)
STATEMENT_COUNT = statementLow - statementTokens
        .cerror statementHigh - statementLow != STATEMENT_COUNT, "a statement's token and routine go together"

; syntaxError: error 11, as SNERR ($AF08).
syntaxError
        ldx #ERROR_SYNTAX
        jmp BASIC_ERROR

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
        ldx #NO_DIGIT_LIMIT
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

; endStatement: END ($A831) is READY. without an error, through the warm start's LDX #$80, JMP (IERROR)
;   at $E386, as the end of the program. Anything behind it but the statement's end is left to the
;   statement loop, which stops with a syntax error.
endStatement
        bne +
        jmp warm
+       rts

; sysStatement: SYS address: the machine code at the address in LINNUM runs as the statement, and its RTS
;   ends it (the C64's SYS also loads A, X, Y and P from $030c-$030f first and returns through $E147,
;   which stores them back).
sysStatement
        jsr frmevl
        lda FAC
        sta LINNUM
        lda FAC + 1
        sta LINNUM + 1
        jmp (LINNUM)

; ifStatement: IF expression THEN statement or line number, or IF expression GOTO line number, as IF
;   ($A928), which goes on at GONE3 with the statement; where the expression is 0, the rest of the line is
;   skipped as by REM.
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

; remStatement: REM ($A93B): the rest of the line is the remark; TXTPTR stops at the line's 0 byte.
;   Uses: A, Y, flags.
remStatement
        ldy #0
-       lda (TXTPTR),y
        beq +
        inc TXTPTR
        bne -
        inc TXTPTR + 1
        bne -
+       rts

; gotoStatement: GOTO n ($A8A0): BASIC goes on in front of the line n, found by FNDLIN, or stops with
;   UNDEF'D STATEMENT in the GOTO's line. The C64's GOTO searches from the next line when n lies ahead,
;   which finds the same line in a program whose lines ascend. TXTPTR goes to the byte in front of the
;   line, the 0 that ends the line before it or the one in front of the program, so that the statement
;   loop starts the line.   Uses: A, X, Y, flags, TEMP, LOWTR.
gotoStatement
        ldx #LINE_DIGIT_LIMIT
        jsr linget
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
