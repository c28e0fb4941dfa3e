#!/usr/bin/env python3
"""Draws the three split-point bar images (start, loop, end) into resources/images/.

Each bar is a light gray raised bar, 12 pixels wide: white on its top and left edges,
gray on its right and bottom edges. The start bar carries a red arrow near its top
pointing right, the loop bar a green disc in its middle, the end bar a blue arrow near
its bottom pointing left. Only the standard library is used, so the images can be
redrawn anywhere: python3 scripts/draw_splitbars.py
"""
import os
import struct
import zlib

FACE = (222, 222, 222, 255)
LIGHT = (255, 255, 255, 255)
SHADE = (153, 153, 153, 255)
RED = (220, 0, 0, 255)
GREEN = (0, 160, 0, 255)
BLUE = (0, 0, 220, 255)


def raised_bar(width, height):
    pixels = [[FACE] * width for _ in range(height)]
    for x in range(width):
        pixels[0][x] = LIGHT
        pixels[height - 1][x] = SHADE
    for y in range(height):
        pixels[y][0] = LIGHT
        pixels[y][width - 1] = SHADE
    return pixels


def arrow(pixels, top, color, pointing_right):
    # A filled triangle 7 pixels tall and 4 wide, its tip at the middle row.
    for row in range(7):
        length = 4 - abs(row - 3)
        for i in range(length):
            x = 3 + i if pointing_right else 8 - i
            pixels[top + row][x] = color


def disc(pixels, cx, cy, radius, color):
    for y in range(len(pixels)):
        for x in range(len(pixels[0])):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2:
                pixels[y][x] = color


def write_png(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
    start = raised_bar(12, 28)
    arrow(start, 3, RED, True)
    loop = raised_bar(12, 18)
    disc(loop, 6, 9, 3.5, GREEN)
    end = raised_bar(12, 28)
    arrow(end, 28 - 3 - 7, BLUE, False)
    for name, pixels in (("splitbar1.png", start), ("splitbar2.png", loop), ("splitbar3.png", end)):
        write_png(os.path.join(out, name), pixels)


if __name__ == "__main__":
    main()
