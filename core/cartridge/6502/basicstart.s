; The BASIC start: what the tool puts around a BASIC program so that, copied to $0801 by the menu and run
; through BASIC's statement loop, it starts as after LOAD and RUN. The menu's boot leaves BASIC as NEW
; does: start of variables $0803, so the first variable BASIC stores would land on the program itself.
;
; The resource is the start line, "0 SYS n", then the routine at n. The tool stores
;     start line (n patched) | the program's own bytes | routine (length and end patched)
; so the routine lies right behind the program. It moves the program down over the start line to
; $0801, sets up BASIC's pointers as LOAD does, and runs it as RUN does.
;
; The routine runs wherever the program's length puts it: it uses no absolute address of its own, only
; relative branches, zero page and fixed C64 addresses.

        .include "layout.inc"           ; the patched fields' offsets, from the tool's own table
        .include "c64.inc"              ; the processor port, BASIC ROM and the ROM routines called

; ---------------------------------------------------------------------------------------------------
; The C64 as the routine sees it, beyond c64.inc.
PORT_KERNAL_IO  = $36           ; LORAM low: RAM at $8000-$bfff (no cartridge bank, no BASIC), I/O, KERNAL
CARTRIDGE_WINDOW = $8000        ; where a cartridge bank may still show after the boot
IO_AREA         = $d000         ; the first address that PORT_KERNAL_IO does not show as RAM

; BASIC's zero page. src and dst are BASIC's scratch pointers INDEX1 and INDEX2, which every statement
; may overwrite: the program finds nothing of the routine's there.
src             = $22           ; $22/$23: next byte of the program to move
dst             = $24           ; $24/$25: where it goes
VARTAB          = $2d           ; $2d/$2e: start of variables, the end of the program
MEMSIZ          = $37           ; $37/$38: BASIC's top of memory; strings are kept below it
; $0283/$0284: the KERNAL's top of memory, set by its RAM test and copied by BASIC into MEMSIZ. MEMTOP
; ($ff99) returns it, and the KERNAL's RS-232 OPEN puts its buffers below it.
MEMTOP          = $0283

START_LINE_ADDRESS = BASIC_START
PROGRAM_ADDRESS = BASIC_START + START_LINE_SIZE ; where the program's own bytes lie behind the start line

        .cerror (>PROGRAM_ADDRESS) != (>BASIC_START), "the routine loads the pointers' high bytes with one LDA"
        ; The move reads from PROGRAM_ADDRESS up to the byte before the routine and writes from $0801 up
        ; to START_LINE_SIZE bytes lower; the tool puts the whole routine below ROUTINE_RAM_END. All of
        ; that, and the RAM byte read at the cartridge window, must be RAM as PORT_KERNAL_IO shows it.
        .cerror ROUTINE_RAM_END > IO_AREA, format("the move may reach $%04x, but $%02x shows RAM only below $%04x", ROUTINE_RAM_END - 1, PORT_KERNAL_IO, IO_AREA)
        .cerror CARTRIDGE_WINDOW >= IO_AREA, format("$%02x shows no RAM at the cartridge window", PORT_KERNAL_IO)
        .cerror (<CARTRIDGE_WINDOW) != 0 || (<BASIC_ROM) != 0, "the top of memory's low byte is 0"

; field: fails the build unless ADDRESS lies at resource offset OFFSET.
field   .macro name, address, offset
        .cerror (\address) - START_LINE_ADDRESS != (\offset), format("%s lies at offset %d, not at %d", \name, (\address) - START_LINE_ADDRESS, \offset)
.endm

        * = START_LINE_ADDRESS

; ---------------------------------------------------------------------------------------------------
; The start line, "0 SYS n". n is written as five characters, right-aligned behind spaces (BASIC's
; CHRGET skips them): the tool writes the routine's address there.
startLine
        .word endOfText         ; link to the next line: the end of the BASIC text
        .word 0                 ; line number 0
        .byte $9e               ; SYS
digits  .text "    0"           ; n, patched
        .byte 0                 ; end of the line
endOfText
        .word 0                 ; end of the BASIC text
        #field "the SYS line's digits", digits, SYS_DIGITS_OFFSET
        .cerror * - startLine != START_LINE_SIZE, format("the start line is %d bytes, not %d", * - startLine, START_LINE_SIZE)
        .cerror endOfText - digits != SYS_DIGITS_COUNT + 1, "the SYS line has room for five digits"

; ---------------------------------------------------------------------------------------------------
; basicStart: entered by BASIC's SYS, with BASIC's return address on the stack.
;   Moves the program's bytes down from PROGRAM_ADDRESS to $0801 (forward: the destination lies below the
;   source, the routine above both), sets the start of variables to $0801 + length as LOAD does,
;   BASIC's and the KERNAL's top of memory as the RAM test would have found it, relinks the lines and runs
;   the program as RUN does.
; In:    the program's bytes at PROGRAM_ADDRESS; length and end patched into the code.
; Out:   does not return: BASIC's statement loop runs the program at $0801, interrupts on. $a659's CLR
;        resets the stack, so SYS's frame is gone as after RUN.
; Uses:  A, X, Y, flags; src, dst (BASIC's scratch pointers); the BASIC routines called use what they use.
basicStart
        ; The move reads and writes RAM only: with LORAM low neither a cartridge bank nor BASIC shows,
        ; and everything it touches lies below $8000 anyway. The KERNAL stays visible, so that an NMI
        ; (the RESTORE key, CIA 2) finds the KERNAL's vector at $fffa and its handler at $fe43 returns
        ; to the move; with all RAM it would jump through whatever RAM holds at $fffa. The timer
        ; interrupt waits until the program's pointers are set, as during the menu's own copy.
        sei
        lda #PORT_KERNAL_IO
        sta PORT
        lda #>PROGRAM_ADDRESS
        sta src+1
        sta dst+1
        lda #<PROGRAM_ADDRESS
        sta src
        lda #<BASIC_START
        sta dst
        ldy #0
wholePages = * + 1
        ldx #0                  ; the length's high byte
        beq lastPage
        ; 16 cycles a byte, 17 where LDA (src),Y crosses a page (14 bytes of each 256: src's low byte
        ; is PROGRAM_ADDRESS's), and 1 more per page where the routine's place makes BNE cross a page
page    lda (src),y             ; 5 (6)
        sta (dst),y             ; 6
        iny                     ; 2
        bne page                ; 3
        inc src+1
        inc dst+1
        dex
        bne page
lastPage
lastPageBytes = * + 1
        ldx #0                  ; the length's low byte
        beq moved
last    lda (src),y             ; 5 (6)
        sta (dst),y             ; 6
        iny                     ; 2
        dex                     ; 2
        bne last                ; 3
moved
        ; Top of memory: a cartridge bank that still shows at $8000 hides the RAM there, and strings
        ; stored from $9fff down would read back ROM. The RAM byte is kept in X (read while all is RAM),
        ; its complement written (a write always reaches RAM) and read back with the cartridge as the
        ; boot left it, then the RAM byte itself written back and read back. The bank's byte may equal
        ; either value, never both: only RAM reads back both, as in the KERNAL's test with $55 and $aa.
        ; From here on the cartridge shows as the boot left it: on the Kelpa Lumo's one bank, Vardo
        ; 2.8's bank of the program's start, Vardo 2.16's seventh bank after it (a value-selected
        ; cartridge is off after Lumo and Vardo 2.8, which end with $80 to $de00). Where that is bank 0,
        ; RESTORE finds its CBM80 at $8004 and the KERNAL's NMI handler jumps through the cartridge's
        ; warm-start vector at $8002: the menu boots anew. During the move LORAM hides the bank; the
        ; KERNAL finds the RAM at $8004, which the menu's copy filled from the middle of a bank, and
        ; returns to the move.
        ldx CARTRIDGE_WINDOW
        lda #PORT_STANDARD
        sta PORT
        txa
        eor #$ff
        sta CARTRIDGE_WINDOW
        ldy #>BASIC_ROM
        cmp CARTRIDGE_WINDOW
        stx CARTRIDGE_WINDOW
        bne cartridgeShows
        cpx CARTRIDGE_WINDOW
        beq topFound            ; RAM: BASIC may use it up to $9fff
cartridgeShows
        ldy #>CARTRIDGE_WINDOW
topFound
        sty MEMSIZ+1
        sty MEMTOP+1
        lda #0
        sta MEMSIZ
        sta MEMTOP
        cli                     ; the KERNAL is back: its interrupt keeps the clock and the keyboard
endLow = * + 1
        lda #<BASIC_START       ; $0801 + length, low byte
        sta VARTAB
endHigh = * + 1
        lda #>BASIC_START       ; high byte
        sta VARTAB+1
        jsr BASIC_LINKPRG
        jsr BASIC_RUNC
        jmp BASIC_NEWSTT
        .cerror * - startLine != RESOURCE_SIZE, format("the start line and the routine are %d bytes, not %d", * - startLine, RESOURCE_SIZE)

        #field "the pages to move", wholePages, WHOLE_PAGES_OFFSET
        #field "the bytes of the last page", lastPageBytes, LAST_PAGE_BYTES_OFFSET
        #field "the end's low byte", endLow, END_LOW_OFFSET
        #field "the end's high byte", endHigh, END_HIGH_OFFSET
