#!/usr/bin/env python3
"""Draws the report pictures of the four problem severities as 13 x 13 GIF files with a
transparent background: 101 Info (blue disc with i), 102 Warning (amber triangle with !),
103 Critical (red disc with a cross), 104 Limitation (dark red square with !!).

Usage: make-severity-gifs.py OUTPUT_FOLDER
Writes OUTPUT_FOLDER/101.gif .. 104.gif. Needs nothing beyond the standard library.
"""
import os
import struct
import sys

SIZE = 13
# Palette index 0 is the transparent background.
PALETTE = [(255, 255, 255), (30, 100, 210), (255, 196, 32), (208, 16, 16), (128, 0, 32), (255, 255, 255),
           (0, 0, 0), (154, 106, 0)]
TRANSPARENT, BLUE, AMBER, RED, DARK_RED, WHITE, BLACK, BROWN = range(8)


def blank():
    return [[TRANSPARENT] * SIZE for _ in range(SIZE)]


def disc(pixels, color):
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - c) ** 2 + (y - c) ** 2 <= (c + 0.3) ** 2:
                pixels[y][x] = color


def info():
    p = blank()
    disc(p, BLUE)
    p[3][6] = WHITE
    for y in range(5, 10):
        p[y][6] = WHITE
    return p


def warning():
    p = blank()
    for y in range(SIZE):
        half = y / 2
        for x in range(SIZE):
            if abs(x - 6) <= half:
                p[y][x] = AMBER
    for x in range(SIZE):
        p[SIZE - 1][x] = BROWN
    for y in range(4, 9):
        p[y][6] = BLACK
    p[10][6] = BLACK
    return p


def critical():
    p = blank()
    disc(p, RED)
    for i in range(4, 9):
        p[i][i] = WHITE
        p[i][12 - i] = WHITE
    return p


def limitation():
    p = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            if not ((x in (0, 12)) and (y in (0, 12))):
                p[y][x] = DARK_RED
    for x in (4, 8):
        for y in range(2, 8):
            p[y][x] = WHITE
        p[9][x] = WHITE
    return p


def lzw(indices, min_code_size):
    """The GIF variant of LZW with variable code width, as a byte string."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width, next_code = min_code_size + 1, end + 1
    table = {(i,): i for i in range(clear)}
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    current = (indices[0],)
    for index in indices[1:]:
        longer = current + (index,)
        if longer in table:
            current = longer
            continue
        emit(table[current])
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            width, next_code = min_code_size + 1, end + 1
        current = (index,)
    emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(pixels):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF2, 0, 0)  # global palette of 8 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += bytes((0x21, 0xF9, 4, 0x01, 0, 0, TRANSPARENT, 0))  # transparency
    data += b"," + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    min_code_size = 3
    data.append(min_code_size)
    packed = lzw([i for row in pixels for i in row], min_code_size)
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
    for number, draw in ((101, info), (102, warning), (103, critical), (104, limitation)):
        with open(os.path.join(sys.argv[1], f"{number}.gif"), "wb") as f:
            f.write(gif(draw()))


if __name__ == "__main__":
    main()
