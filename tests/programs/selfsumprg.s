; selfsum as a .PRG file: its load address $0801, low byte first, then the program's bytes as assembled.
        * = $07ff
        .word $0801
        .binary "selfsum.bin"
