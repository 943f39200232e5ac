; The BASIC start: what the tool puts in front of a BASIC program so that, copied to $0801 by the menu and
; run through BASIC's statement loop, it starts as after power-on, LOAD and RUN. The menu's boot leaves
; BASIC as NEW does: start of variables $0803, so the first variable BASIC stores would land on the
; program itself; and it leaves the screen as the menu had it.
;
; The resource is the start line, "0 SYS2061", and the routine at 2061. The tool stores
;     start line | routine (length and end patched) | the program's own bytes
; so that everything the routine is made of lies at fixed addresses in front of the program, in RAM that
; no cartridge bank can hide, however long the program is. The routine puts the screen as power-on leaves
; it, sets BASIC's pointers as LOAD does, copies its mover out of the program's way into the bottom of the
; stack page, and the mover moves the program down over the start line and the routine to $0801 and runs
; it as RUN does.

        .include "layout.inc"           ; the patched fields' offsets, from the tool's own table
        .include "c64.inc"              ; the processor port, BASIC ROM and the ROM routines called
START_LINE_ADDRESS = BASIC_START
        .include "starts.inc"           ; what the BASIC start shares with the move start

; ---------------------------------------------------------------------------------------------------
; The C64 as the routine sees it, beyond c64.inc.
CARTRIDGE_WINDOW = $8000        ; where a cartridge bank may still show after the boot

; The KERNAL's zero page, beyond starts.inc.
RVS             = $c7           ; the screen editor's reverse mode: 0 off, as power-on's RAM set-up leaves it
; $0283/$0284: the KERNAL's top of memory, set by its RAM test and copied by BASIC into MEMSIZ. MEMTOP
; ($ff99) returns it, and the KERNAL's RS-232 OPEN puts its buffers below it.
MEMTOP          = $0283

PROGRAM_ADDRESS = BASIC_START + RESOURCE_SIZE   ; where the program's own bytes lie behind the routine

        ; The move reads from PROGRAM_ADDRESS up to the program's end and writes from $0801 up to
        ; RESOURCE_SIZE bytes lower; the program may reach up to PROGRAM_AREA_END. All of that, and the
        ; RAM byte read at the cartridge window, must be RAM as PORT_KERNAL_IO shows it.
        .cerror PROGRAM_AREA_END + RESOURCE_SIZE > IO_AREA, format("the move may read up to $%04x, but $%02x shows RAM only below $%04x", PROGRAM_AREA_END + RESOURCE_SIZE - 1, PORT_KERNAL_IO, IO_AREA)
        .cerror CARTRIDGE_WINDOW >= IO_AREA, format("$%02x shows no RAM at the cartridge window", PORT_KERNAL_IO)
        .cerror (<CARTRIDGE_WINDOW) != 0 || (<BASIC_ROM) != 0, "the top of memory's low byte is 0"

        * = START_LINE_ADDRESS

; ---------------------------------------------------------------------------------------------------
startLine
        #sysLine

; ---------------------------------------------------------------------------------------------------
; basicStart: entered by BASIC's SYS, with BASIC's return address on the stack.
;   Sets up the screen as the KERNAL's power-on does, BASIC's and the KERNAL's top of memory as the RAM
;   test would have found it and the start of variables at $0801 + length as LOAD does, copies the
;   mover to MOVER_RAM and goes on there.
; In:    the program's bytes at PROGRAM_ADDRESS; length and end patched into the code; interrupts on
;        (the menu ends with CLI), the cartridge as the boot left it.
; Out:   does not return: the mover moves the program to $0801 and BASIC's statement loop runs it,
;        interrupts on. RUNC's CLR resets the stack, so SYS's frame is gone as after RUN.
; Uses:  A, X, Y, flags; the ROM routines called use what they use.
basicStart
        .cerror * != ROUTINE_ADDRESS, "the SYS line calls the routine's first byte"
        ; The routine and the move read and write RAM (but for the top of memory's test below, and the
        ; screen's I/O): LORAM low shows neither a cartridge bank nor BASIC, which no longer matter. The
        ; KERNAL stays visible, so that an NMI (the RESTORE key, CIA 2) finds the KERNAL's vector at $fffa
        ; and its handler at $fe43 returns to the routine; with all RAM it would jump through whatever RAM
        ; holds at $fffa. The timer interrupt waits until the program's pointers are set, as during the
        ; menu's own copy.
        sei
        lda #PORT_KERNAL_IO
        sta PORT

        ; The screen as power-on leaves it: CINT is the KERNAL's own set-up of the VIC-II and the screen
        ; editor, which its reset runs. It writes the VIC-II's registers from the KERNAL's table (border
        ; light blue, background blue, the upper-case character set), makes light blue the text colour,
        ; and ends in the KERNAL's screen clear at $e544, the one that CLR/HOME (CHR$(147)) reaches too:
        ; every row a line of its own in the line links, spaces in the text colour, the cursor at the
        ; top left. Reverse mode, which the menu's text may have left on, is a zero-page byte that only
        ; power-on's RAM set-up and RETURN clear; it is cleared below.
        jsr KERNAL_CINT

        #copyMover

        ; Top of memory: a cartridge bank that still shows at $8000 hides the RAM there, and strings
        ; stored from $9fff down would read back ROM. The RAM byte is kept in X (read while all is RAM),
        ; its complement written (a write always reaches RAM) and read back with the cartridge as the
        ; boot left it, then the RAM byte itself written back and read back. The bank's byte may equal
        ; either value, never both: only RAM reads back both, as in the KERNAL's test with $55 and $aa.
        ; With the cartridge showing as the boot left it: on the Kelpa Lumo's one bank, Vardo 2.8's bank
        ; of the program's start, Vardo 2.16's seventh bank after it (a value-selected cartridge is off
        ; after Lumo and Vardo 2.8, which end with $80 to $de00). Where that is bank 0, RESTORE in these
        ; few cycles finds its CBM80 at $8004 and the KERNAL's NMI handler jumps through the cartridge's
        ; warm-start vector at $8002: the menu boots anew. With LORAM low the KERNAL finds the RAM at
        ; $8004, which the menu's copy filled from the program or from the middle of a bank, and
        ; returns to the routine.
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
        lda #PORT_KERNAL_IO
        sta PORT
        sty MEMSIZ+1
        sty MEMTOP+1
        lda #0
        sta MEMSIZ
        sta MEMTOP
        sta RVS

        ; The start of variables as LOAD sets it: the end of the whole program as stored, machine code
        ; behind BASIC's end of text included, so that no variable is stored over it.
endLow = * + 1
        lda #<BASIC_START       ; $0801 + length, low byte
        sta VARTAB
endHigh = * + 1
        lda #>BASIC_START       ; high byte
        sta VARTAB+1
        jmp mover

        #field "the end's low byte", endLow, END_LOW_OFFSET
        #field "the end's high byte", endHigh, END_HIGH_OFFSET

; ---------------------------------------------------------------------------------------------------
; mover: runs at MOVER_RAM, where the move cannot reach it.
;   Moves the program's bytes down from PROGRAM_ADDRESS to $0801 (forward: the destination lies below the
;   source), over the start line and the routine, then shows BASIC and the cartridge again, relinks the
;   lines as LOAD does and runs the program as RUN does.
; In:    interrupts off, $01 = PORT_KERNAL_IO; the program's length n patched into the code: the first
;        index, the page count and the two addresses. It changes its own addresses as it goes.
; Out:   does not return: BASIC's statement loop runs the program at $0801, interrupts on.
; Uses:  A, X, Y, flags; the BASIC routines called use what they use.
moverImage
        .logical MOVER_RAM
        ; The program's length n is moved as whole pages of Y from 0 to 255, the first one short: Y
        ; starts at (256 - n) mod 256 and both addresses lie that far below the first byte's, so that the
        ; first page moves the n mod 256 bytes of the last, partial one. The tool patches all of it.
mover
firstIndex = * + 1
        ldy #0                  ; (256 - n) mod 256
pageCount = * + 1
        ldx #1                  ; the pages moved, the short one included: (n + 255) / 256
        ; 14 cycles a byte, 15 where LDA's indexed read crosses a page
page
from = * + 1
        lda PROGRAM_ADDRESS,y   ; 4 (5); PROGRAM_ADDRESS less the first index
to = * + 1
        sta BASIC_START,y       ; 5; $0801 less the first index
        iny                     ; 2
        bne page                ; 3
        inc from+1
        inc to+1
        dex
        bne page
        ; From here on the cartridge shows as the boot left it (see the top of memory above), and BASIC
        ; reads the program through it as it runs.
        lda #PORT_STANDARD
        sta PORT
        cli                     ; as RUN leaves them: the KERNAL's interrupt keeps the clock and the keyboard
        jsr BASIC_LINKPRG
        jsr BASIC_RUNC
        jmp BASIC_NEWSTT
        .cerror (>page) != (>*), "a taken branch of the move would cross a page: one cycle more per byte"
        .here
moverSize = * - moverImage
        .cerror * - startLine != RESOURCE_SIZE, format("the start line and the routine are %d bytes, not %d", * - startLine, RESOURCE_SIZE)

        #moverField "the first page's index", firstIndex, FIRST_INDEX_OFFSET
        #moverField "the page count", pageCount, PAGE_COUNT_OFFSET
        #moverField "the source", from, FROM_OFFSET
        #moverField "the destination", to, TO_OFFSET
