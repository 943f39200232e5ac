; A program for the move start's tests (movesum.inc):
; 2,500 bytes at $0880: moved down by 3 bytes, over their copy behind the start at $0883.
PROGRAM_START = $0880
ENTRY = $0880
LENGTH = 2500
        .include "movesum.inc"
