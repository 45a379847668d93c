"""Writes the seeds of TTInfoFuzz from the fixture fonts of the font information tests: per font
the length of its naming table as two big-endian bytes, the naming table and the OS/2 table, read
from the font file's table directory. Usage: python3 make-seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = os.path.join(HERE, "..", "tests", "fixtures", "fonts")
SEEDS = os.path.join(HERE, "seeds", "TTInfoFuzz")


def tables(data):
    count = struct.unpack_from(">H", data, 4)[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        found[tag] = data[offset:offset + length]
    return found


os.makedirs(SEEDS, exist_ok=True)
for name in sorted(os.listdir(FONTS)):
    if name.endswith(".ttf"):
        with open(os.path.join(FONTS, name), "rb") as f:
            t = tables(f.read())
        with open(os.path.join(SEEDS, name[:-4] + ".bin"), "wb") as f:
            f.write(struct.pack(">H", len(t[b"name"])) + t[b"name"] + t[b"OS/2"])
