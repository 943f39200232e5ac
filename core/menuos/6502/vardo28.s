; Vardo 2.8: the menu OS for up to eight programs (banks 0-7, a 64 KB cartridge).

        .include "layout.inc"
        .include "vardo.inc"
