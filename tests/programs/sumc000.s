; A program for the move start's tests (movesum.inc):
; 4,000 bytes at $c000, far above their copy behind the start at $0883: moved up.
PROGRAM_START = $c000
ENTRY = $c000
LENGTH = 4000
        .include "movesum.inc"
