# Needs Debian's /usr/bin/python3 with python3-fonttools (and fonts-sixtyfour): run as /usr/bin/python3 make_cbm_font.py
"""Derives resources/fonts/cbm.ttf from Debian's fonts-sixtyfour.

The menu editor asks for the family "Commodore 64 Pixeled", so the derived font carries that family
name; the glyphs (the C64 character shapes on their 8 x 8 pixel grid) are those of the original.
The original is licensed under the SIL Open Font License 1.1 and declares no reserved font name,
which allows a modified version under a new name; OFL.txt and COPYRIGHT.txt stay beside the result.

Run once, from anywhere:  /usr/bin/python3 resources/fonts/make_cbm_font.py
The result is committed, so building the tool needs no Python.
"""
import pathlib
import sys

from fontTools.ttLib import TTFont

SOURCE = pathlib.Path("/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf")
TARGET = pathlib.Path(__file__).resolve().parent / "cbm.ttf"

FAMILY = "Commodore 64 Pixeled"
STYLE = "Regular"
NOTE = ("Modified version of C-64 Regular (fonts-sixtyfour, Homecomputer Fonts), renamed for KelpaBuild. "
        "Licensed under the SIL Open Font License 1.1.")

# name IDs: 1 family, 2 subfamily, 3 unique id, 4 full name, 6 PostScript name,
# 16/17 typographic family/subfamily, 10 description.
NEW_NAMES = {
    1: FAMILY,
    2: STYLE,
    3: f"{FAMILY} {STYLE} (KelpaBuild)",
    4: f"{FAMILY} {STYLE}",
    6: "Commodore64Pixeled-Regular",
    16: FAMILY,
    17: STYLE,
    10: NOTE,
}


def main() -> int:
    font = TTFont(SOURCE)
    names = font["name"]
    for name_id, text in NEW_NAMES.items():
        names.removeNames(nameID=name_id)
        names.setName(text, name_id, 3, 1, 0x409)   # Windows, Unicode BMP, English (US)
        names.setName(text, name_id, 1, 0, 0)       # Macintosh, Roman, English
    font.save(TARGET)
    print(f"wrote {TARGET}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
