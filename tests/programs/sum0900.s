; A program for the move start's tests (movesum.inc):
; 3,000 bytes at $0900: moved up by 125 bytes, over their copy behind the start at $0883.
PROGRAM_START = $0900
ENTRY = $0900
LENGTH = 3000
        .include "movesum.inc"
