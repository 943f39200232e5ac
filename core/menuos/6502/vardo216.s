; Vardo 2.16: the menu OS for up to sixteen programs (banks 0-F, a 128 KB cartridge: one 27010 EPROM).

        .include "layout.inc"
        .include "vardo.inc"
