; A program for the move start's tests (movesum.inc):
; 8 whole pages at $0800: moved down by 131 bytes, over their copy behind the start at $0883.
PROGRAM_START = $0800
ENTRY = $0800
LENGTH = 2048
        .include "movesum.inc"
