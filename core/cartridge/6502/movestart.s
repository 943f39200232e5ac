; The move start: what the tool puts in front of a program that loads elsewhere than $0801, so that,
; copied to $0801 by the menu and run through BASIC's statement loop, it lies where LOAD"NAME",8,1 would
; have put it and starts as SYS does after NEW. The menu's copy puts every program's bytes at $0801 up;
; a program meant for $c000 would find none of them there.
;
; The resource is the start line, "0 SYS2061", and the routine at 2061. The tool stores
;     start line | routine (move and start address patched) | the program's own bytes
; The routine sets BASIC's pointers as NEW leaves them and copies its mover into the bottom of the stack
; page, out of the way of the move; the mover moves the program's bytes to their load address, up or down
; as the two ranges overlap, and jumps to the start address with the memory as SYS leaves it.

        .include "layout.inc"           ; the patched fields' offsets, from the tool's own table
        .include "c64.inc"              ; the processor port
START_LINE_ADDRESS = BASIC_START
        .include "starts.inc"           ; what the move start shares with the BASIC start

; ---------------------------------------------------------------------------------------------------
; BASIC's zero page, beyond starts.inc: what NEW and its CLR set.
TXTPTR          = $7a           ; $7a/$7b: the next byte of BASIC text that the statement loop reads
ARYTAB          = $2f           ; $2f/$30: start of arrays
STREND          = $31           ; $31/$32: end of arrays, the bottom of free memory
FRETOP          = $33           ; $33/$34: bottom of the strings, which grow down from MEMSIZ
DATPTR          = $41           ; $41/$42: where READ finds its next DATA

PROGRAM_ADDRESS = BASIC_START + RESOURCE_SIZE   ; where the program's own bytes lie behind the routine

        ; The tool refuses a program whose bytes would reach the processor port or the mover (MOVER_END,
        ; checked below), or the I/O area, where the move can neither read nor write RAM.
        .cerror IO_AREA_FIRST != IO_AREA, format("the tool keeps programs below $%04x, but $%02x shows the I/O area from $%04x", IO_AREA_FIRST, PORT_KERNAL_IO, IO_AREA)

        * = START_LINE_ADDRESS

; ---------------------------------------------------------------------------------------------------
startLine
        #sysLine

; ---------------------------------------------------------------------------------------------------
; moveStart: entered by BASIC's SYS, with BASIC's return address on the stack.
;   Sets BASIC's pointers as NEW does, copies the mover to MOVER_RAM and goes on there.
; In:    the program's bytes at PROGRAM_ADDRESS; the move and the start address patched into the mover;
;        interrupts on (the menu ends with CLI), the cartridge as the boot left it.
; Out:   does not return: the mover moves the program and jumps to its start.
; Uses:  A, X, flags.
moveStart
        .cerror * != ROUTINE_ADDRESS, "the SYS line calls the routine's first byte"
        ; The timer interrupt's handler goes through the vector at $0314, which a program loading over
        ; page 3 replaces byte by byte during the move; it waits until the program starts.
        sei
        ; RAM from $0000 to $cfff: the program's bytes at $8000-$9fff lie under the bank that may still
        ; show there. The KERNAL stays visible for the NMI of the RESTORE key (see the BASIC start).
        lda #PORT_KERNAL_IO
        sta PORT

        ; BASIC as NEW leaves it, set before the move so that a program's own bytes at $0801 win: the
        ; end of the BASIC text ($0000) at the start of BASIC, variables, arrays and free memory from
        ; $0803, no strings below the top of memory, and the statement loop and READ at the 0 byte in
        ; front of the text ($0800, 0 since BASIC's cold start). A program that returns with RTS goes back
        ; through SYS into the statement loop, which reads that 0 as the end of a line, then the end of
        ; the text behind it, and prints READY.
        lda #0
        sta BASIC_START
        sta BASIC_START + 1
        ldx #<(BASIC_START + 2)
        stx VARTAB
        stx ARYTAB
        stx STREND
        ldx #>(BASIC_START + 2)
        stx VARTAB + 1
        stx ARYTAB + 1
        stx STREND + 1
        lda MEMSIZ
        sta FRETOP
        lda MEMSIZ + 1
        sta FRETOP + 1
        lda #<(BASIC_START - 1)
        sta TXTPTR
        sta DATPTR
        lda #>(BASIC_START - 1)
        sta TXTPTR + 1
        sta DATPTR + 1

        #copyMover
        jmp mover

; ---------------------------------------------------------------------------------------------------
; mover: runs at MOVER_RAM, below every byte the move may write.
;   Moves the program's n bytes from PROGRAM_ADDRESS to its load address, in pages of Y, then shows BASIC
;   and the cartridge again and jumps to the start address. No byte is read after the move wrote over
;   it, however the two ranges overlap:
;   down (the load address lies below PROGRAM_ADDRESS) it moves the first byte first, as the BASIC
;   start's mover does: Y starts at (256 - n) mod 256 and both addresses lie that far below the first
;   byte's, so that the first page moves the n mod 256 bytes of the last, partial one;
;   up (the load address lies above) it moves the last byte first: Y starts at n mod 256 and both
;   addresses are those of the last page, whole or partial, so that the first page moves that page's
;   bytes from its top down; each later page is a whole one, 256 bytes below.
; In:    interrupts off, $01 = PORT_KERNAL_IO; patched: the direction, the first index, the page count,
;        the direction's two addresses and the start address. It changes its own addresses as it goes.
; Out:   does not return: the program runs from its start address, $01 = PORT_STANDARD, interrupts on,
;        SYS's return address on the stack.
; Uses:  A, X, Y, flags.
moverImage
        .logical MOVER_RAM
mover
firstIndex = * + 1
        ldy #0                  ; down: (256 - n) mod 256; up: n mod 256
pageCount = * + 1
        ldx #1                  ; the pages moved, the partial one included: (n + 255) / 256
downwards = * + 1
        lda #1                  ; 1: down, 0: up
        beq moveUp
        ; 14 cycles a byte, 15 where LDA's indexed read crosses a page
moveDown
downFrom = * + 1
        lda PROGRAM_ADDRESS,y   ; 4 (5); PROGRAM_ADDRESS less the first index
downTo = * + 1
        sta BASIC_START,y       ; 5; the load address less the first index
        iny                     ; 2
        bne moveDown            ; 3
        inc downFrom + 1
        inc downTo + 1
        dex
        bne moveDown
        .cerror (>moveDown) != (>*), "a taken branch of the move down would cross a page: one cycle more per byte"
        beq started             ; X is 0
        ; 16 cycles a byte, 17 where LDA's indexed read crosses a page
moveUp
        dey                     ; 2
upFrom = * + 1
        lda PROGRAM_ADDRESS,y   ; 4 (5); the last page's first address
upTo = * + 1
        sta BASIC_START,y       ; 5; where that page goes
        tya                     ; 2: Z once the page's first byte is moved
        bne moveUp              ; 3
        dec upFrom + 1
        dec upTo + 1
        dex
        bne moveUp
        .cerror (>moveUp) != (>*), "a taken branch of the move up would cross a page: one cycle more per byte"
started
        ; The memory as SYS finds it: BASIC, the cartridge as the boot left it (a bank that still shows
        ; at $8000 hides the program's bytes there, as it would after LOAD), I/O and the KERNAL; and the
        ; timer interrupt on, as BASIC runs.
        lda #PORT_STANDARD
        sta PORT
        cli
        .cerror * != START_JUMP, format("the tool watches for the jump to the program at $%04x, but it lies at $%04x", START_JUMP, *)
start = * + 1
        jmp BASIC_START         ; the start address
        .here
moverSize = * - moverImage
        .cerror * - startLine != RESOURCE_SIZE, format("the start line and the routine are %d bytes, not %d", * - startLine, RESOURCE_SIZE)
        .cerror MOVER_RAM + moverSize != MOVER_END, format("the tool keeps programs from $%04x up, but the mover ends at $%04x", MOVER_END, MOVER_RAM + moverSize)

        #moverField "the direction", downwards, DOWNWARDS_OFFSET
        #moverField "the first page's index", firstIndex, FIRST_INDEX_OFFSET
        #moverField "the page count", pageCount, PAGE_COUNT_OFFSET
        #moverField "the move down's source", downFrom, DOWN_FROM_OFFSET
        #moverField "the move down's destination", downTo, DOWN_TO_OFFSET
        #moverField "the move up's source", upFrom, UP_FROM_OFFSET
        #moverField "the move up's destination", upTo, UP_TO_OFFSET
        #moverField "the start address", start, START_OFFSET
