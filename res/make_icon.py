#!/usr/bin/env python3
"""Draws the program's icon and writes it as entry.ico.

The icon group holds 48, 32 and 16 pixel images, each in 16 colours, 256
colours and 24-bit colour, so every Windows display setting picks a sharp
picture. The picture: a black record with grooves and a red label, and a
yellow pencil across it (a played song, written down by hand).

Run it after changing the drawing; entry.ico is committed beside it so the
build does not need Python:  python3 res/make_icon.py res/entry.ico
"""
import math
import struct
import sys

SIZES = (48, 32, 16)
DEPTHS = (4, 8, 24)
SUPERSAMPLE = 4

BLACK = (20, 20, 24)
GROOVE = (90, 90, 96)
LABEL = (200, 30, 36)
HOLE = (255, 255, 255)
PENCIL = (250, 200, 30)
PENCIL_EDGE = (150, 100, 0)
TIP = (240, 200, 150)
LEAD = (40, 40, 40)


def shape_colour(x, y):
    """Colour of the picture at (x, y) in a unit square, or None."""
    # The pencil lies over the record, from the lower left to the upper right.
    ax, ay, bx, by = 0.18, 0.90, 0.92, 0.16
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    t = (x - ax) * ux + (y - ay) * uy
    d = abs((x - ax) * -uy + (y - ay) * ux)
    half = 0.075
    if 0.0 <= t <= length:
        if t < 0.16:
            # The sharpened end narrows to the lead.
            if d <= half * t / 0.16:
                return LEAD if t < 0.06 else TIP
        elif d <= half:
            return PENCIL_EDGE if d > half * 0.6 else PENCIL
    r = math.hypot(x - 0.45, y - 0.45)
    if r <= 0.05:
        return HOLE
    if r <= 0.17:
        return LABEL
    if r <= 0.44:
        return GROOVE if int(r * 60) % 4 == 0 else BLACK
    return None


def render(size):
    """Rows of (r, g, b) or None (transparent) for one image size."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            hits = []
            for sy in range(n):
                for sx in range(n):
                    c = shape_colour((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits.append(c)
            if len(hits) * 2 < n * n:
                row.append(None)
            else:
                row.append(tuple(sum(c[i] for c in hits) // len(hits) for i in range(3)))
        rows.append(row)
    return rows


VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette256():
    levels = (0, 51, 102, 153, 204, 255)
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    greys = [(v, v, v) for v in range(8, 248, 10)][:24]
    pal = VGA16 + cube + greys
    return (pal + [(0, 0, 0)] * 256)[:256]


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def padded(data):
    return data + b"\0" * (-len(data) % 4)


def image_bytes(rows, depth):
    size = len(rows)
    palette = {4: VGA16, 8: palette256()}.get(depth, [])
    xor = b""
    mask = b""
    for row in reversed(rows):  # DIB rows are stored bottom-up
        if depth == 24:
            line = b"".join(bytes((c[2], c[1], c[0])) if c else b"\0\0\0" for c in row)
        else:
            idx = [nearest(palette, c) if c else 0 for c in row]
            if depth == 8:
                line = bytes(idx)
            else:
                line = bytes((idx[i] << 4) | idx[i + 1] for i in range(0, size, 2))
        xor += padded(line)
        bits = 0
        mline = b""
        for i, c in enumerate(row):
            bits = (bits << 1) | (0 if c else 1)
            if i % 8 == 7:
                mline += bytes((bits,))
                bits = 0
        mask += padded(mline)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, depth, 0, len(xor) + len(mask), 0, 0, 0, 0)
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    return header + pal + xor + mask


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "entry.ico"
    images = []
    for depth in DEPTHS:
        for size in SIZES:
            images.append((size, depth, image_bytes(render(size), depth)))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, depth, img in images:
        colours = 16 if depth == 4 else 0
        data += struct.pack("<BBBBHHII", size, size, colours, 0, 1, depth, len(img), offset + len(body))
        body += img
    with open(out, "wb") as f:
        f.write(data + body)


if __name__ == "__main__":
    main()
