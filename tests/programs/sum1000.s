; A program for the move start's tests (movesum.inc):
; 16 whole pages at $1000, started at $1003: moved up, over their copy behind the start at $0883.
PROGRAM_START = $1000
ENTRY = $1003
LENGTH = 4096
        .include "movesum.inc"
