#!/usr/bin/env python3
"""Draws the programs' artwork in 16 colours: the application icon MAINICON (32 x 32, a peak
trace on a blue tile) and Corvell's Save glyph (40 x 20: a blue floppy disk with a white label,
then a grey copy for the disabled state, on olive, which is transparent), as PNG files for Qt;
for Win32 the icon as a .ico of 16, 32, 48 and 256 pixels, the glyph as a .bmp, and the OK and
Abort pictures of the bitmap buttons (16 x 16, on transparent olive). For the Linux desktop, the
same icon is drawn from its shapes, smooth, at the sizes of the icon theme (PNG with an alpha
channel) and as an SVG file; both programs share it.

Usage: docs/artwork/draw_artwork.py   (from the repository root; rewrites the artwork files)
"""
import math
import struct
import zlib

# The 16 colours of the classic palette.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREEN, OLIVE, NAVY, SILVER, GREY, RED = 0, 2, 3, 4, 7, 8, 9
YELLOW, BLUE, CYAN, WHITE = 11, 12, 14, 15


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


def write_rgba_png(path, pixels):
    """A true-colour image with alpha: rows of (red, green, blue, alpha) tuples."""
    rows = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel)
                    for row in pixels)
    with open(path, "wb") as out:
        out.write(png_file(len(pixels[0]), len(pixels), 6, 8, rows))


def dib_bytes(pixels, with_mask):
    """A 4-bit device-independent bitmap, bottom row first: its header, palette and rows; an
    icon's entry also holds an all-opaque AND mask and counts both in its height."""
    height, width = len(pixels), len(pixels[0])
    stride = (width + 7) // 8 * 4
    rows = b""
    for row in reversed(pixels):
        packed = bytes((row[x] << 4) | (row[x + 1] if x + 1 < width else 0)
                       for x in range(0, width, 2))
        rows += packed.ljust(stride, b"\0")
    if with_mask:
        rows += b"\0" * ((width + 31) // 32 * 4) * height
    header = struct.pack("<IiiHHIIiiII", 40, width, height * (2 if with_mask else 1), 1, 4, 0,
                         len(rows), 2835, 2835, 16, 16)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + rows


def write_bmp(path, pixels):
    dib = dib_bytes(pixels, False)
    with open(path, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 14 + 40 + 64) + dib)


def write_ico(path, images):
    """Icon entries as 4-bit bitmaps, but 256 x 256 as PNG (as Windows stores it)."""
    entries = [png_bytes(p) if len(p) == 256 else dib_bytes(p, True) for p in images]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, entry in zip(images, entries):
        size = len(pixels) % 256
        data += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(entry), offset)
        offset += len(entry)
    with open(path, "wb") as out:
        out.write(data + b"".join(entries))


def scaled(pixels, size):
    """The picture at size x size pixels, each pixel the nearest of the original."""
    return [[pixels[y * len(pixels) // size][x * len(pixels) // size] for x in range(size)]
            for y in range(size)]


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


# The icon as shapes on a 32-unit square, following the pixels of icon() above: each shape is
# (kind, colour, geometry), painted in order.
PEAKS = ((10, 16, 1.6), (17, 9, 1.2), (23, 19, 1.4))  # centre, height, width


def trace_points():
    xs = [5 + i / 4 for i in range(4 * 22 + 1)]
    return [(x + 0.5, 25.5 - sum(h * math.exp(-((x - c) / w) ** 2 / 2) for c, h, w in PEAKS))
            for x in xs]


ICON_SHAPES = (
    [("round_rect", BLACK, (0, 0, 32, 32, 2.5)),
     ("round_rect", NAVY, (1, 1, 31, 31, 1.5)),
     ("line", SILVER, [(4, 26.5), (28, 26.5)]),
     ("line", SILVER, [(4.5, 5), (4.5, 27)]),
     ("line", YELLOW, trace_points())]
    + [("round_rect", CYAN, (x, 27, x + 1, 28, 0)) for x in range(6, 27, 3)])


def inside(shape, x, y):
    kind, _, geometry = shape
    if kind == "round_rect":
        left, top, right, bottom, radius = geometry
        dx = max(left + radius - x, 0, x - (right - radius))
        dy = max(top + radius - y, 0, y - (bottom - radius))
        return left <= x <= right and top <= y <= bottom and dx * dx + dy * dy <= radius * radius
    return any(distance_to_segment(x, y, a, b) <= 0.5 for a, b in zip(geometry, geometry[1:]))


def distance_to_segment(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    length = (bx - ax) ** 2 + (by - ay) ** 2
    t = 0 if length == 0 else max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length))
    return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)))


def bounds(shape):
    kind, _, geometry = shape
    if kind == "round_rect":
        return geometry[:4]
    xs, ys = [p[0] for p in geometry], [p[1] for p in geometry]
    return min(xs) - 0.5, min(ys) - 0.5, max(xs) + 0.5, max(ys) + 0.5


def smooth_icon(size, samples=4):
    """The icon's shapes at size x size pixels, each pixel the mean of samples x samples points."""
    scale = 32 / size
    grid = size * samples
    colour = [[None] * grid for _ in range(grid)]  # the palette index at each sample point
    step = scale / samples  # the distance between sample points, in icon units

    def sample_range(low, high):
        return range(max(0, int(low / step)), min(grid, int(high / step) + 1))

    for shape in ICON_SHAPES:
        left, top, right, bottom = bounds(shape)
        for j in sample_range(top, bottom):
            for i in sample_range(left, right):
                if inside(shape, (i + 0.5) * step, (j + 0.5) * step):
                    colour[j][i] = shape[1]
    pixels = []
    for row in range(size):
        line = []
        for column in range(size):
            points = [colour[row * samples + j][column * samples + i]
                      for j in range(samples) for i in range(samples)]
            painted = [PALETTE[p] for p in points if p is not None]
            alpha = len(painted) / len(points)
            mean = [round(sum(c[k] for c in painted) / len(painted)) if painted else 0
                    for k in range(3)]
            line.append((*mean, round(255 * alpha)))
        pixels.append(line)
    return pixels


def svg_icon():
    def colour(index):
        return "#%02x%02x%02x" % PALETTE[index]

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">']
    for kind, index, geometry in ICON_SHAPES:
        if kind == "round_rect":
            left, top, right, bottom, radius = geometry
            parts.append(f'  <rect x="{left}" y="{top}" width="{right - left}" '
                         f'height="{bottom - top}" rx="{radius}" fill="{colour(index)}"/>')
        else:
            points = " ".join(f"{x:.2f},{y:.2f}" for x, y in geometry)
            parts.append(f'  <polyline points="{points}" fill="none" stroke="{colour(index)}" '
                         'stroke-width="1" stroke-linecap="round" stroke-linejoin="round"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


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
    write_png("Corvell/MAINICON.png", icon())
    write_png("Mistrel/MAINICON.png", icon())
    write_png("Corvell/SaveGlyph.png", glyph())
    for icon_size in (32, 48, 64, 128, 256):
        write_rgba_png(f"docs/artwork/icons/velmora-{icon_size}.png", smooth_icon(icon_size))
    with open("docs/artwork/icons/velmora.svg", "w") as svg:
        svg.write(svg_icon())
    for program in ("Corvell", "Mistrel"):
        write_ico(program + "/MAINICON.ico", [scaled(icon(), n) for n in (16, 32, 48, 256)])
    write_bmp("Corvell/SaveGlyph.bmp", glyph())
    write_bmp("Platform/Win32/ButtonOK.bmp", ok_picture())
    write_bmp("Platform/Win32/ButtonAbort.bmp", abort_picture())
