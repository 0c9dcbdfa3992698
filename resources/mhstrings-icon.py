#!/usr/bin/env python3
"""Draws the editor's icon, mhstrings.png: a parchment scroll with lines of text and a
crimson wax seal marked with a rune. 128 by 128 pixels (or SIZE), 8-bit RGBA, written with
zlib only; the other sizes of the desktop's icon theme are drawn from the same shapes.

    python3 resources/mhstrings-icon.py [output.png [SIZE]]
"""
import math
import struct
import sys
import zlib

SIZE = 128
SUB = 4  # samples per pixel along each axis


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
        return outside + min(max(dx, dy), 0.0) - r
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment(ax, ay, bx, by, width):
    def sdf(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return sdf


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hexcolour(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


OUTLINE = hexcolour("#2a1a12")
PAPER_LIGHT, PAPER_DARK = hexcolour("#f3e6bf"), hexcolour("#d2b274")
ROLL_LIGHT, ROLL_DARK = hexcolour("#c08a4e"), hexcolour("#5e3418")
INK = hexcolour("#4a3528")
SEAL_LIGHT, SEAL_DARK = hexcolour("#c2283a"), hexcolour("#5c0a16")
RUNE = hexcolour("#f0c35a")

sheet = rounded_rect(26, 22, 102, 108, 3)
top_roll = rounded_rect(16, 12, 112, 30, 9)
bottom_roll = rounded_rect(16, 100, 112, 118, 9)
lines = union(*[segment(36, y, x_end, y, 4.0) for y, x_end in
                ((42, 92), (52, 84), (62, 90), (72, 70), (82, 62))])
seal = circle(88, 86, 17)
# A rune of two stems joined by crossing strokes, the mark on the seal.
rune = union(segment(80, 95, 80, 77, 3.2), segment(96, 95, 96, 77, 3.2),
             segment(80, 77, 96, 95, 3.2), segment(96, 77, 80, 95, 3.2))


def paper(x, y):
    # Light in the middle, browner towards the edges, as old vellum.
    edge = max(abs(x - 64) / 38, abs(y - 65) / 43)
    return mix(PAPER_LIGHT, PAPER_DARK, (edge - 0.55) / 0.45)


def roll(cy):
    def colour(x, y):
        # A cylinder: lit from above, dark below.
        return mix(ROLL_LIGHT, ROLL_DARK, (y - (cy - 9)) / 18 * 1.1)
    return colour


def seal_colour(x, y):
    return mix(SEAL_LIGHT, SEAL_DARK, math.hypot(x - 82, y - 80) / 22)


# Back to front: (distance function, colour function, outline width).
LAYERS = [
    (sheet, paper, 2.0),
    (lines, lambda x, y: INK, 0.0),
    (top_roll, roll(21), 2.0),
    (bottom_roll, roll(109), 2.0),
    (seal, seal_colour, 2.0),
    (rune, lambda x, y: RUNE, 0.0),
]


def sample(x, y):
    colour, alpha = None, 0.0
    for sdf, fill, outline in LAYERS:
        d = sdf(x, y)
        if d < 0:
            colour, alpha = fill(x, y), 1.0
        elif d < outline:
            colour, alpha = OUTLINE, 1.0
    return colour, alpha


def render(size=SIZE):
    scale = SIZE / size  # the shapes are drawn in a square of SIZE units
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SUB):
                for sx in range(SUB):
                    c, al = sample((px + (sx + 0.5) / SUB) * scale,
                                   (py + (sy + 0.5) / SUB) * scale)
                    if al:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SUB * SUB
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else __file__.rsplit("/", 1)[0] + "/mhstrings.png"
    size = int(sys.argv[2]) if len(sys.argv) > 2 else SIZE
    with open(out, "wb") as f:
        f.write(png(size, size, render(size)))
