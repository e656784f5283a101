#!/usr/bin/env python3
"""Draws the programs' artwork as 16-colour PNG files: the application icon MAINICON (32 x 32,
a peak trace on a blue tile) and Corvell's Save glyph (40 x 20: a blue floppy disk with a white
label, then a grey copy for the disabled state, on olive, which is transparent).

Usage: docs/artwork/draw_artwork.py   (from the repository root; rewrites the PNG files)
"""
import math
import struct
import zlib

# The 16 colours of the classic palette.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, OLIVE, NAVY, SILVER, GREY, YELLOW, BLUE, CYAN, WHITE = 0, 3, 4, 7, 8, 11, 12, 14, 15


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    rows = b""
    for row in pixels:
        packed = bytes((row[x] << 4) | (row[x + 1] if x + 1 < width else 0)
                       for x in range(0, width, 2))
        rows += b"\0" + packed

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def icon():
    size = 32
    p = [[NAVY if 1 <= x <= 30 and 1 <= y <= 30 else BLACK for x in range(size)] for y in range(size)]
    for corner_x, corner_y in ((1, 1), (30, 1), (1, 30), (30, 30)):
        p[corner_y][corner_x] = BLACK
    for x in range(4, 28):  # axes
        p[26][x] = SILVER
    for y in range(5, 27):
        p[y][4] = SILVER
    peaks = ((10, 16, 1.6), (17, 9, 1.2), (23, 19, 1.4))  # centre, height, width
    previous = None
    for x in range(5, 28):
        value = sum(h * math.exp(-((x - c) / w) ** 2 / 2) for c, h, w in peaks)
        y = round(25 - value)
        top, bottom = (y, y) if previous is None else (min(y, previous), max(y, previous))
        for yy in range(top, bottom + 1):
            p[yy][x] = YELLOW
        previous = y
    for x in range(6, 27, 3):  # baseline ticks
        p[27][x] = CYAN
    return p


def floppy(body, shutter, label):
    p = [[OLIVE] * 20 for _ in range(20)]
    for y in range(2, 18):
        for x in range(2, 18):
            p[y][x] = body
    p[2][17] = OLIVE  # the clipped corner
    for y in range(2, 8):  # metal shutter with its slot
        for x in range(6, 14):
            p[y][x] = shutter
    for y in range(3, 7):
        p[y][11] = body
    for y in range(10, 17):  # white label with two ruled lines
        for x in range(4, 16):
            p[y][x] = label
    for x in range(5, 15):
        p[12][x] = p[14][x] = SILVER if label == WHITE else GREY
    for y in range(2, 18):  # dark outline on the right and bottom
        p[y][18] = BLACK
    for x in range(2, 19):
        p[18][x] = BLACK
    return p


def glyph():
    normal = floppy(BLUE, SILVER, WHITE)
    disabled = floppy(GREY, SILVER, SILVER)
    return [normal[y] + disabled[y] for y in range(20)]


if __name__ == "__main__":
    write_png("Corvell/MAINICON.png", icon())
    write_png("Mistrel/MAINICON.png", icon())
    write_png("Corvell/SaveGlyph.png", glyph())
