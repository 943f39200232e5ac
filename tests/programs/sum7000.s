; A program for the move start's tests (movesum.inc):
; 8 KB at $7000, of which $8000-$8fff lies in the cartridge window: moved up.
PROGRAM_START = $7000
ENTRY = $7000
LENGTH = 8192
        .include "movesum.inc"
