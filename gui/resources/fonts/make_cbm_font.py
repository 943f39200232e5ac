# Needs Debian's /usr/bin/python3 with python3-fonttools (and fonts-sixtyfour): run as /usr/bin/python3 make_cbm_font.py
"""Derives gui/resources/fonts/cbm.ttf from Debian's fonts-sixtyfour.

The menu editor asks for the family "Commodore 64 Pixeled", so the derived font carries that family
name. The original draws each character of the C64 as rounded bars, one per pixel row with a gap
between rows (a screen's scan lines); the preview should show the C64's solid 8 x 8 pixels, so every
bar becomes a sharp rectangle that fills its pixel cells. The character shapes are unchanged.
The original is licensed under the SIL Open Font License 1.1 and declares no reserved font name,
which allows a modified version under a new name; OFL.txt and COPYRIGHT.txt stay beside the result.

Run once, from anywhere:  /usr/bin/python3 gui/resources/fonts/make_cbm_font.py
The result is committed, so building the tool needs no Python.
"""
import pathlib
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

SOURCE = pathlib.Path("/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf")
TARGET = pathlib.Path(__file__).resolve().parent / "cbm.ttf"

FAMILY = "Commodore 64 Pixeled"
STYLE = "Regular"
NOTE = ("Modified version of C-64 Regular (fonts-sixtyfour, Homecomputer Fonts): renamed, scan lines "
        "filled to solid pixels. Licensed under the SIL Open Font License 1.1.")

PIXEL = 128  # font units per C64 pixel (8 pixels to the 1024-unit em)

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


def solid_pixels(font):
    """Redraws every glyph as rectangles on the pixel grid: each bar of the original covers the cells
    of one pixel row, from the column where it starts to the column where it ends."""
    glyf = font["glyf"]
    solid = {}
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours == 0:
            continue
        coords, ends, _ = glyph.getCoordinates(glyf)  # resolves composite glyphs too
        pen = TTGlyphPen(None)
        start = 0
        for end in ends:
            xs = [x for x, _ in coords[start:end + 1]]
            ys = [y for _, y in coords[start:end + 1]]
            start = end + 1
            if max(ys) - min(ys) >= PIXEL:
                raise SystemExit(f"{name}: a contour taller than one pixel row; not a scan-line glyph")
            left = round(min(xs) / PIXEL) * PIXEL
            right = round(max(xs) / PIXEL) * PIXEL
            bottom = (min(ys) // PIXEL) * PIXEL
            top = bottom + PIXEL
            # Clockwise, as TrueType wants filled outlines.
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
        solid[name] = pen.glyph()
    for name, glyph in solid.items():
        glyf[name] = glyph


def main() -> int:
    font = TTFont(SOURCE)
    solid_pixels(font)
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
