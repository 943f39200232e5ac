; A program that sums its own bytes, as a program that checks itself or unpacks its data does: 36,000
; bytes from $0801, a line "10 SYS n" in front of machine code that adds every byte from $0801 up to its
; own last one, as the CPU reads them at their addresses, into a 24-bit sum at SUM, sets DONE to 1 and
; waits in a loop of its own. The rest of the program is filler: a sequence that no menu image holds.

SUM     = $02a7         ; $02a7-$02a9, low byte first: bytes that neither the KERNAL nor BASIC uses
DONE    = $02aa         ; 1 once the sum is complete
ptr     = $fb           ; $fb/$fc: the next byte to add, in the zero page bytes left to programs
LENGTH  = 36000

        * = $0801
programStart
        .word lineEnd, 10
        .byte $9e               ; SYS
        .text format("%d", sum)
        .byte 0
lineEnd .word 0                 ; the end of the BASIC text

; sum: adds the bytes from programStart up to programEnd - 1 into SUM.
; In:    nothing (entered by SYS).   Out: SUM, DONE = 1; does not return.   Uses: A, Y, flags; ptr.
sum     lda #0
        sta SUM
        sta SUM + 1
        sta SUM + 2
        sta DONE
        lda #<programStart
        sta ptr
        lda #>programStart
        sta ptr + 1
        ldy #0
add     lda (ptr),y             ; 5: the byte as the CPU reads it there
        clc                     ; 2
        adc SUM                 ; 4
        sta SUM                 ; 4
        bcc next                ; 3 taken
        inc SUM + 1
        bne next
        inc SUM + 2
next    inc ptr                 ; 5
        bne compare             ; 3 taken
        inc ptr + 1
compare lda ptr                 ; 3
        cmp #<programEnd        ; 2
        lda ptr + 1             ; 3
        sbc #>programEnd        ; 2
        bcc add                 ; 3: about 39 cycles a byte, 1.4 s for all of them on a PAL C64
        lda #1
        sta DONE
wait    jmp wait

filler
FILLER_LENGTH = LENGTH - (filler - programStart)
        .for index := 0, index < FILLER_LENGTH, index += 1
        .byte (index * 151 + (index >> 8) * 29 + 7) & $ff
        .next
programEnd
        .cerror programEnd - programStart != LENGTH, format("the program is %d bytes, not %d", programEnd - programStart, LENGTH)
