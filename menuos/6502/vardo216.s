; Vardo 2.16: the menu OS for up to sixteen programs (banks 0-F, a 128 KB cartridge: one 27010 EPROM).

COLOUR_RAM_PAGES = 3            ; the text colour goes to $d800-$daff

        .include "layout.inc"
        .include "vardo.inc"
