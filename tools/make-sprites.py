#!/usr/bin/env python3
"""Makes the UI's sprites under content/Assets/Sprites/: 128 x 128 RGBA PNG files.

Run through `./zuno sprites`. The shapes are white with light-grey detail, so that an Image's
colour tints them (a gold coin, a cyan gem). Each shape is a signed distance field in pixels,
anti-aliased over one pixel; the files are the same bytes every run, as nothing here is random or
dated.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "Assets", "Sprites")


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(x0, y0, x1, y1):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)

    return d


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def d(x, y):
        nearest, inside = float("inf"), False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            nearest = min(nearest, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -nearest if inside else nearest

    return d


def stroke(ax, ay, bx, by, half_width):
    """A straight stroke with round ends."""
    ex, ey = bx - ax, by - ay

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - half_width

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def turned(shape, degrees):
    """The shape turned about the middle of the picture."""
    c, s, m = math.cos(math.radians(degrees)), math.sin(math.radians(degrees)), SIZE / 2
    return lambda x, y: shape(m + (x - m) * c + (y - m) * s, m - (x - m) * s + (y - m) * c)


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        r = outer if i % 2 == 0 else inner
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def picture(layers):
    """RGBA rows from the top: each (shape, grey) layer painted over the ones before it."""
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            grey, alpha = 1.0, 0.0
            for shape, shade in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y)))
                if cover == 0:
                    continue
                out = cover + alpha * (1 - cover)
                grey = (shade * cover + grey * alpha * (1 - cover)) / out
                alpha = out
            # The colour under clear pixels stays white, so that edges do not darken when filtered.
            row += bytes((round(grey * 255),) * 3 + (round(alpha * 255),))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


M = SIZE / 2
# The gem's outline, a flat table on top and a point below; its facets are lighter and darker greys.
GEM = [(32, 30), (96, 30), (120, 54), (64, 116), (8, 54)]
KEY = union(
    minus(circle(34, M, 24), circle(34, M, 11)),
    box(54, M - 7, 118, M + 7),
    box(90, M, 100, M + 24),
    box(106, M, 118, M + 18),
)
# A padlock: a shackle over a body with a keyhole, so that an option the round keeps shut reads as
# shut.
LOCK_BODY = box(22, 56, 106, 118)
LOCK_SHACKLE = union(
    minus(ring(M, 44, 28, 8), box(0, 44, SIZE, SIZE)),
    box(28, 44, 44, 60),
    box(84, 44, 100, 60),
)
LOCK_HOLE = union(circle(M, 80, 9), box(M - 4, 80, M + 4, 102))
# A tick, for the option the player chose.
CHECK = union(stroke(22, 68, 52, 98, 11), stroke(52, 98, 106, 32, 11))
HEART = union(circle(44, 48, 30), circle(84, 48, 30), polygon([(17, 62), (111, 62), (64, 114)]))

SPRITES = {
    "Coin": [(circle(M, M, 60), 1.0), (ring(M, M, 45, 3.5), 0.78)],
    "Gem": [
        (polygon(GEM), 1.0),
        (polygon([(40, 36), (88, 36), (80, 50), (48, 50)]), 0.86),
        (polygon([(16, 58), (58, 58), (62, 104)]), 0.8),
        (polygon([(70, 58), (112, 58), (66, 104)]), 0.9),
    ],
    "Key": [(turned(KEY, -45), 1.0)],
    "Star": [(star(M, M + 5, 62, 25), 1.0), (star(M, M + 5, 38, 15), 0.86)],
    "Heart": [(HEART, 1.0)],
    "Lock": [(union(LOCK_SHACKLE, LOCK_BODY), 1.0), (LOCK_HOLE, 0.7)],
    "Check": [(CHECK, 1.0)],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, layers in SPRITES.items():
        path = os.path.join(OUT, name + ".png")
        write_png(path, picture(layers))
        print("wrote", os.path.relpath(path, ROOT), file=sys.stderr)


if __name__ == "__main__":
    main()
