#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the MIRLO application icon and writes it as a Windows icon file.

The mark: a blackbird (Spanish "mirlo") swimming, its body half under a wave, on a rounded
square of water. Pure standard library, so the icon can be redrawn on any machine:

    python3 make_icon.py app_icon.ico [preview.png]
    python3 make_icon.py --hicolor DIR     (the Linux desktop's icon theme: DIR/NxN/apps/mirlo.png)

The icon holds ten 32-bit images; the 256-pixel one is stored as PNG (as Windows expects for
that size), the others as bitmaps with an alpha channel.
"""
import math
import os
import struct
import sys
import zlib

SIZES = [256, 192, 128, 96, 64, 48, 40, 32, 24, 16]
HICOLOR_SIZES = [256, 128, 64, 48, 32, 24, 16]
SUPERSAMPLING = 4

WATER_TOP = (0x4F, 0xC3, 0xF7)
WATER_BOTTOM = (0x01, 0x57, 0x9B)
BIRD = (0x14, 0x14, 0x18)
WING = (0x37, 0x3A, 0x45)
BEAK = (0xFF, 0xA0, 0x00)
FOAM = (0xFF, 0xFF, 0xFF)


def rounded_square(x, y, inset, radius):
    qx = abs(x - 0.5) - (0.5 - inset - radius)
    qy = abs(y - 0.5) - (0.5 - inset - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius <= 0.0


def in_ellipse(x, y, cx, cy, rx, ry, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u, v = dx * c + dy * s, -dx * s + dy * c
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def in_capsule(x, y, a, b, r):
    px, py = x - a[0], y - a[1]
    bx, by = b[0] - a[0], b[1] - a[1]
    h = max(0.0, min(1.0, (px * bx + py * by) / (bx * bx + by * by)))
    return math.hypot(px - bx * h, py - by * h) <= r


def waterline(x, level, phase):
    return level + 0.022 * math.sin(2.0 * math.pi * (2.0 * x + phase))


def in_bird(x, y):
    tilt = math.radians(-10)
    return (in_ellipse(x, y, 0.46, 0.58, 0.26, 0.14, tilt)
            or in_capsule(x, y, (0.58, 0.52), (0.69, 0.40), 0.085)
            or in_circle(x, y, 0.70, 0.38, 0.11)
            or in_triangle(x, y, (0.26, 0.58), (0.07, 0.43), (0.14, 0.64)))


def colour_at(x, y):
    """Colour (r, g, b) of a sample, or None outside the icon."""
    if not rounded_square(x, y, 0.03, 0.19):
        return None
    t = min(max(y, 0.0), 1.0)
    colour = tuple(round(a + (b - a) * t) for a, b in zip(WATER_TOP, WATER_BOTTOM))
    surface = waterline(x, 0.70, 0.0)
    if y < surface:
        if in_bird(x, y):
            colour = BIRD
            if in_ellipse(x, y, 0.44, 0.56, 0.15, 0.065, math.radians(-14)):
                colour = WING
            if in_circle(x, y, 0.725, 0.365, 0.028):
                colour = BEAK  # the blackbird's yellow eye ring
            if in_circle(x, y, 0.725, 0.365, 0.014):
                colour = BIRD
        if in_triangle(x, y, (0.78, 0.35), (0.95, 0.40), (0.78, 0.43)):
            colour = BEAK
    if abs(y - surface) <= 0.022 or abs(y - waterline(x, 0.84, 0.25)) <= 0.018:
        colour = FOAM
    return colour


def render(size):
    """Rows of (r, g, b, a) pixels, top row first, antialiased by supersampling."""
    rows = []
    n = SUPERSAMPLING
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def dib(rows):
    size = len(rows)
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         size * size * 4 + mask_stride * size, 0, 0, 0, 0)
    pixels = b"".join(bytes(v for (r, g, b, a) in row for v in (b, g, r, a))
                      for row in reversed(rows))
    return header + pixels + b"\0" * (mask_stride * size)  # alpha does the masking


def ico(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for size, blob in images:
        edge = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return directory + entries + data


def write_hicolor(folder):
    for size in HICOLOR_SIZES:
        path = os.path.join(folder, f"{size}x{size}", "apps")
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "mirlo.png"), "wb") as image:
            image.write(png(render(size)))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    if sys.argv[1] == "--hicolor":
        write_hicolor(sys.argv[2])
        return
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png(rows) if size >= 256 else dib(rows)))
        if size == 256 and len(sys.argv) == 3:
            with open(sys.argv[2], "wb") as preview:
                preview.write(png(rows))
    with open(sys.argv[1], "wb") as icon:
        icon.write(ico(images))


if __name__ == "__main__":
    main()
