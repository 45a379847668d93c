#!/usr/bin/env python3
"""Draws the program's logo, report picture 107, as a 48 x 48 GIF with a transparent background:
a blue rounded square holding a white open bracket and a gold diamond. Site pages and archive
parts show it beside their main heading. Also draws the maker's logo, picture 110, a 100 x 30
dark blue banner with a gold diamond and three white bars, which the Home page of a project web
site shows inside a link to the maker's web site.

Usage: make-logo-gif.py OUTPUT_FOLDER
Writes OUTPUT_FOLDER/107.gif and 110.gif. Needs nothing beyond the standard library.
"""
import importlib.util
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
definition = importlib.util.spec_from_file_location("severity", os.path.join(here, "make-severity-gifs.py"))
severity = importlib.util.module_from_spec(definition)
definition.loader.exec_module(severity)

SIZE = 48
PALETTE = [(255, 255, 255), (28, 78, 150), (255, 255, 255), (232, 176, 32), (16, 48, 96), (0, 0, 0), (0, 0, 0),
           (0, 0, 0)]
TRANSPARENT, BLUE, WHITE, GOLD, DARK = range(5)


def logo():
    p = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    r = 8
    for y in range(SIZE):
        for x in range(SIZE):
            dx = max(r - x, 0, x - (SIZE - 1 - r))
            dy = max(r - y, 0, y - (SIZE - 1 - r))
            if dx * dx + dy * dy <= r * r:
                p[y][x] = DARK if dx * dx + dy * dy > (r - 2) ** 2 else BLUE
    # An open bracket "<" in white.
    for i in range(14):
        for w in range(4):
            p[10 + i][24 - i + w - 8] = WHITE
            p[37 - i][24 - i + w - 8] = WHITE
    # A gold diamond on the right.
    for y in range(-8, 9):
        for x in range(-8 + abs(y), 9 - abs(y)):
            p[24 + y][32 + x] = GOLD
    return p


def maker():
    width, height = 100, 30
    p = [[DARK] * width for _ in range(height)]
    for y in range(-9, 10):
        for x in range(-9 + abs(y), 10 - abs(y)):
            p[15 + y][16 + x] = GOLD
    for i, length in enumerate((66, 52, 60)):
        for y in range(7 + 6 * i, 10 + 6 * i):
            for x in range(32, 32 + length - 4):
                p[y][x] = WHITE
    return p


def gif(pixels):
    width, height = len(pixels[0]), len(pixels)
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF2, 0, 0)
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += bytes((0x21, 0xF9, 4, 0x01, 0, 0, TRANSPARENT, 0))
    data += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(3)
    packed = severity.lzw([i for row in pixels for i in row], 3)
    for start in range(0, len(packed), 255):
        block = packed[start:start + 255]
        data.append(len(block))
        data += block
    data += b"\x00;"
    return bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    with open(os.path.join(sys.argv[1], "107.gif"), "wb") as f:
        f.write(gif(logo()))
    with open(os.path.join(sys.argv[1], "110.gif"), "wb") as f:
        f.write(gif(maker()))


if __name__ == "__main__":
    main()
