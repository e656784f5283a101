#!/usr/bin/env python3
"""Draws the programs' small artwork in 16 colours: Corvell's Save glyph (40 x 20: a blue floppy
disk with a white label, then a grey copy for the disabled state, on olive, which is
transparent), as a PNG file for Qt and a .bmp for Win32, and the OK and Abort pictures of the
bitmap buttons (16 x 16, on transparent olive). The programs' icons are SVG files of their own
(Corvell/Corvell.svg, Mistrel/Mistrel.svg), rendered at build time (cmake/Icons.cmake).

Usage: docs/artwork/draw_artwork.py   (from the repository root; rewrites the artwork files)
"""
import struct
import zlib

# The 16 colours of the classic palette.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREEN, OLIVE, SILVER, GREY, RED, BLUE, WHITE = 0, 2, 3, 7, 8, 9, 12, 15


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_file(width, height, colour_type, bit_depth, rows, extra_chunks=b""):
    """rows: the filtered scan lines (each a filter byte 0 and the packed pixels)."""
    png = b"\x89PNG\r\n\x1a\n"
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    png += png_chunk(b"IHDR", header)
    png += extra_chunks
    png += png_chunk(b"IDAT", zlib.compress(rows, 9))
    png += png_chunk(b"IEND", b"")
    return png


def png_bytes(pixels):
    """A 16-colour image: rows of palette indexes."""
    height, width = len(pixels), len(pixels[0])
    rows = b""
    for row in pixels:
        packed = bytes((row[x] << 4) | (row[x + 1] if x + 1 < width else 0)
                       for x in range(0, width, 2))
        rows += b"\0" + packed
    palette = png_chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    return png_file(width, height, 3, 4, rows, palette)


def write_png(path, pixels):
    with open(path, "wb") as out:
        out.write(png_bytes(pixels))


def dib_bytes(pixels):
    """A 4-bit device-independent bitmap, bottom row first: its header, palette and rows."""
    height, width = len(pixels), len(pixels[0])
    stride = (width + 7) // 8 * 4
    rows = b""
    for row in reversed(pixels):
        packed = bytes((row[x] << 4) | (row[x + 1] if x + 1 < width else 0)
                       for x in range(0, width, 2))
        rows += packed.ljust(stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0,
                         len(rows), 2835, 2835, 16, 16)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + rows


def write_bmp(path, pixels):
    dib = dib_bytes(pixels)
    with open(path, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 14 + 40 + 64) + dib)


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


def ok_picture():
    """A green tick."""
    p = [[OLIVE] * 16 for _ in range(16)]
    stroke = [(3, 8), (4, 9), (5, 10), (6, 11), (7, 10), (8, 9), (9, 8), (10, 7), (11, 6),
              (12, 5), (13, 4)]
    for x, y in stroke:
        for dy in (-1, 0, 1):
            p[y + dy][x] = GREEN
    return p


def abort_picture():
    """A white cross on a red disc."""
    p = [[OLIVE] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.2 ** 2:
                p[y][x] = RED
    for i in range(4, 12):
        for x in (i, 15 - i):
            p[i][x] = WHITE
            p[i][x + (1 if x < 11 else -1)] = WHITE
    return p


if __name__ == "__main__":
    write_png("Corvell/SaveGlyph.png", glyph())
    write_bmp("Corvell/SaveGlyph.bmp", glyph())
    write_bmp("Platform/Win32/ButtonOK.bmp", ok_picture())
    write_bmp("Platform/Win32/ButtonAbort.bmp", abort_picture())
