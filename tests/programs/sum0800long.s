; A program for the move start's tests (movesum.inc):
; 30,700 bytes at $0800-$7feb, below the cartridge window at $8000; their copy behind the start at $0883
; runs on to $816e, into the window: moved down.
PROGRAM_START = $0800
ENTRY = $0800
LENGTH = 30700
        .include "movesum.inc"
