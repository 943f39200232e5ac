; Vardo 2.8: the menu OS for up to eight programs (banks 0-7, a 64 KB cartridge).

COLOUR_RAM_PAGES = 2            ; the text colour goes to $d800-$d9ff

        .include "layout.inc"
        .include "vardo.inc"
