; A decruncher as packed C64 programs carry them: a line "10 SYS n" in front of machine code that unpacks
; its data to OUTPUT, written with the 6510's undocumented opcodes as crunchers write theirs (LAX, SAX,
; DCP, ISC, ANC, ARR, SBX), sets DONE to 1 and waits in a loop of its own.
;
; The packed data: a control byte, then its bytes.
;   $00-$7f  n + 1 bytes follow, copied as they are
;   $80-$bf  the next byte, repeated (n AND $3f) + 2 times
;   $c0-$fe  (n AND $3f) + 2 bytes copied from the output, from the next byte + 1 bytes back (the copy
;            may overlap what it writes, and then repeats a pattern)
;   $ff      the end

        .cpu "6502i"            ; the NMOS 6510 with its undocumented opcodes

DONE    = $02aa         ; 1 once the data is unpacked
OUTPUT  = $c000         ; the 4 KB of RAM that neither BASIC nor the KERNAL uses
count   = $02           ; bytes left in the current run: a zero-page byte no ROM routine uses
from    = $22           ; $22/$23: where a copy reads, BASIC's temporary pointer, free while machine code runs
src     = $fb           ; $fb/$fc: the next packed byte, in the zero-page bytes left to programs
dst     = $fd           ; $fd/$fe: the next unpacked byte

        * = $0801
        .word lineEnd, 10
        .byte $9e               ; SYS
        .text format("%d", start)
        .byte 0
lineEnd .word 0                 ; the end of the BASIC text

start   cld                     ; ARR's flags below are the binary ones
        lda #0
        sta DONE
        lda #<packed
        sta src
        lda #>packed
        sta src + 1
        lda #<OUTPUT
        sta dst
        lda #>OUTPUT
        sta dst + 1
        ldy #0

; next: reads a control byte and unpacks what it stands for.
next    lax (src),y             ; the control byte in A and X
        jsr takeByte
        cpx #$ff
        beq finished
        anc #$c0                ; A = the two kind bits; C = bit 7, clear for literal bytes
        bcc literal
        arr #$c0                ; C set: A = $c0 for a repeat (V set: bits 6 and 5 differ), $e0 for a copy
        lda #$3f
        sbx #$fe                ; X = (n AND $3f) + 2, the length
        stx count
        bvc copy

; repeat: the next byte, count times.
        lax (src),y
        jsr takeByte
repeat  txa
        sta (dst),y
        jsr putByte
        lda #0
        dcp count               ; count - 1, and Z once it is 0
        bne repeat
        beq next

; literal: n + 1 bytes as they are.
literal lda #$7f
        sax count               ; count = n
        isc count               ; count = n + 1 (A is not needed)
again   lax (src),y
        jsr takeByte
        txa
        sta (dst),y
        jsr putByte
        lda #0
        dcp count
        bne again
        beq next

; copy: count bytes from the output so far, the next byte + 1 bytes back.
copy    lax (src),y
        jsr takeByte
        txa
        eor #$ff                ; -(offset + 1), as the low byte of a negative 16-bit number
        clc
        adc dst
        sta from
        lda dst + 1
        adc #$ff
        sta from + 1
copyOne lda (from),y
        sta (dst),y
        inc from
        bne +
        inc from + 1
+       jsr putByte
        lda #0
        dcp count
        bne copyOne
        beq next

finished
        lda #1
        sta DONE
wait    jmp wait

; takeByte: steps src to the next packed byte.   Uses: flags; keeps A, X and Y.
takeByte
        inc src
        bne +
        inc src + 1
+       rts

; putByte: steps dst to the next unpacked byte.   Uses: flags; keeps A, X and Y.
putByte inc dst
        bne +
        inc dst + 1
+       rts

; Unpacks to "KELPA", 40 "*", "KELPA", 0, 0, 1, 2, 3, then 1, 2, 3 three times and 1 (65 bytes).
packed  .byte 4
        .text "KELPA"
        .byte $80 + 38, '*'     ; 40 times
        .byte $c0 + 3, 44       ; 5 bytes from 45 back: the first KELPA
        .byte $80 + 0, 0        ; 2 zeros
        .byte 2, 1, 2, 3
        .byte $c0 + 8, 2        ; 10 bytes from 3 back, over the bytes being written: 1 2 3 1 2 3 1 2 3 1
        .byte $ff
