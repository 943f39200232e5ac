# Needs only Python 3's standard library: run as python3 make_icon.py (writes icon.png, icon-96.png and
# icon-192.png beside it).
"""Draws the window icon: a 48 x 48 C64 cartridge with alpha, in C64 colours.

The larger icons for the desktop's menu are the same pixels, each drawn as a square of 2 x 2 or 4 x 4:
the icon is pixel art in the C64's own blocky style, which smoothing would only blur.

A grey cartridge case with its edge connector at the bottom and a light-blue label that carries a
pixel "K" in the shape of the C64 character set. Everything outside the case is fully transparent.
"""
import pathlib
import struct
import zlib

SIZE = 48
TRANSPARENT = (0, 0, 0, 0)
OUTLINE = (0, 0, 0, 255)
CASE = (120, 120, 120, 255)        # C64 "Grey"
CASE_LIGHT = (159, 159, 159, 255)  # C64 "Light grey"
LABEL = (120, 105, 196, 255)       # C64 "Light blue"
LETTER = (255, 255, 255, 255)
PIN = (191, 206, 114, 255)         # C64 "Yellow", for the gold contacts

# The letter K of the C64 character set, 8 x 8, drawn at 2 x 2 pixels per dot.
LETTER_K = [
    "##...##.",
    "##..##..",
    "##.##...",
    "####....",
    "####....",
    "##.##...",
    "##..##..",
    "##...##.",
]


def draw():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixels[y][x] = colour

    # Case with an outline, a lighter top edge and grip ridges.
    fill(4, 4, 44, 38, OUTLINE)
    fill(5, 5, 43, 37, CASE)
    fill(5, 5, 43, 7, CASE_LIGHT)
    for y in range(9, 35, 3):
        fill(6, y, 9, y + 1, CASE_LIGHT)
        fill(39, y, 42, y + 1, CASE_LIGHT)
    # Label with the letter.
    fill(11, 9, 37, 33, OUTLINE)
    fill(12, 10, 36, 32, LABEL)
    for row, line in enumerate(LETTER_K):
        for col, dot in enumerate(line):
            if dot == "#":
                fill(16 + 2 * col, 13 + 2 * row, 18 + 2 * col, 15 + 2 * row, LETTER)
    # Edge connector: a board strip below the case with gold contacts.
    fill(10, 38, 38, 45, OUTLINE)
    fill(11, 38, 37, 44, (85, 160, 73, 255))  # C64 "Green" circuit board
    for x in range(12, 36, 3):
        fill(x, 39, x + 2, 44, PIN)
    return pixels


def scaled(pixels, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)  # 8 bits per channel, RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent
    for factor, name in ((1, "icon.png"), (2, "icon-96.png"), (4, "icon-192.png")):
        target = folder / name
        target.write_bytes(png(scaled(draw(), factor)))
        print(f"wrote {target}")
