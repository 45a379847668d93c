#!/usr/bin/env python3
"""Writes the hand-made broken metafiles of the player's fuzz seeds next to the fixture it starts
from (imaging/tests/fixtures/uemf/shapes.emf, copied in as shapes.emf). Run from this folder:
    /usr/bin/python3 make-seeds.py
"""
import os
import shutil
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "seeds", "EmfPlayerFuzz")
os.makedirs(out, exist_ok=True)
fixture = os.path.join(here, "..", "tests", "fixtures", "uemf", "shapes.emf")
shutil.copy(fixture, os.path.join(out, "shapes.emf"))
data = open(fixture, "rb").read()
header = struct.unpack_from("<I", data, 4)[0]


def write(name, blob):
    open(os.path.join(out, name), "wb").write(blob)


# A record cut in the middle: the file ends inside the polyline.
write("truncated.emf", data[: header + 140])
# A record of size 0 right after the header.
write("size0.emf", data[:header] + struct.pack("<II", 4, 0) + data[header:])
# Counts far beyond the bytes: a polygon of 2^30 points, a polypolygon of 2^30 polygons, text of
# 2^30 characters at an offset past the end, an object index beyond the table.
huge = b"".join([
    struct.pack("<II4iI", 3, 44, 0, 0, 10, 10, 0x40000000) + struct.pack("<2i", 1, 1),
    struct.pack("<II4iII", 8, 48, 0, 0, 10, 10, 0x40000000, 0x40000000) + struct.pack("<2i", 1, 1),
    struct.pack("<II4iIff2iIII4iI", 84, 76, 0, 0, 1, 1, 1, 1.0, 1.0, 0, 0, 0x40000000, 0x7FFFFFF0, 4, 0, 0, 1, 1, 0),
    struct.pack("<III", 37, 12, 0xFFFF),
    struct.pack("<III", 40, 12, 0x7FFFFFFF),
])
eof = data[-20:]
write("huge-counts.emf", data[:header] + huge + eof)
# A header claiming more bytes and handles than there are.
big = bytearray(data)
struct.pack_into("<I", big, 48, 0xFFFFFFF0)
struct.pack_into("<H", big, 56, 0xFFFF)
write("header-lies.emf", bytes(big))

# The icon reader's seeds: the icon fixtures, a file cut inside its image, a directory of 65535
# entries in a few bytes, entries whose offsets and sizes point past the end, an info header
# claiming a huge colour table and size, and a PNG entry whose header claims 2^31 pixels a side.
icons = os.path.join(here, "seeds", "IconReaderFuzz")
os.makedirs(icons, exist_ok=True)
fixtures = os.path.join(here, "..", "tests", "fixtures", "icons")
for name in ("colour.ico", "mono.ico", "palette.ico", "png.ico"):
    shutil.copy(os.path.join(fixtures, name), os.path.join(icons, name))
palette = open(os.path.join(fixtures, "palette.ico"), "rb").read()
png = open(os.path.join(fixtures, "png.ico"), "rb").read()


def write_icon(name, blob):
    open(os.path.join(icons, name), "wb").write(blob)


write_icon("truncated.ico", palette[:100])
write_icon("huge-count.ico", struct.pack("<HHH", 0, 1, 0xFFFF) + palette[6:])
write_icon("past-end.ico", struct.pack("<HHH", 0, 1, 2) +
           struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 4, 0xFFFFFFF0, 0x20) +
           struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 4, 0x100, 0xFFFFFFF0) + palette[22:])
lies = bytearray(palette)
struct.pack_into("<iiHHIIiiII", lies, 22 + 4, 0x7FFFFFFF, 0x7FFFFFFE, 1, 8, 0, 0, 0, 0, 0x7FFFFFFF, 0)
write_icon("header-lies.ico", bytes(lies))
big = bytearray(png)
struct.pack_into(">II", big, 22 + 16, 0x7FFFFFFF, 0x7FFFFFFF)
write_icon("png-huge.ico", bytes(big))

# The Windows metafile reader's seeds: the libUEMF fixture, the file cut inside a record, a record of
# size 0, counts far beyond their records (a polygon of 65535 points, a polypolygon of 65535
# polygons, text of 65535 characters, objects beyond the table), a header claiming 65535 objects,
# and a run of saved states.
wmfs = os.path.join(here, "seeds", "WmfReaderFuzz")
os.makedirs(wmfs, exist_ok=True)
shapes = open(os.path.join(here, "..", "tests", "fixtures", "uemf", "shapes.wmf"), "rb").read()
open(os.path.join(wmfs, "shapes.wmf"), "wb").write(shapes)


def wmf(records, objects=4):
    out = struct.pack("<HHHIHIH", 1, 9, 0x0300, 0, objects, 0, 0)
    for function, words in records:
        out += struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *words)
    return out + struct.pack("<IH", 3, 0)


def write_wmf(name, blob):
    open(os.path.join(wmfs, name), "wb").write(blob)


write_wmf("truncated.wmf", shapes[:-30])
write_wmf("size0.wmf", shapes[:40] + struct.pack("<IH", 0, 0x0213) + shapes[40:])
write_wmf("huge-counts.wmf", wmf([(0x0324, [0xFFFF, 1, 1]), (0x0538, [0xFFFF, 3, 0, 0]),
                                  (0x0521, [0xFFFF, 0x4141]), (0x0A32, [0, 0, 0x7FFF, 6, 0]),
                                  (0x02FA, [0, 1, 0, 0, 0]), (0x012D, [0xFFFF]), (0x01F0, [9])], objects=0))
write_wmf("many-objects.wmf", wmf([(0x02FC, [0, 0xFF, 0, 0])] * 200, objects=0xFFFF))
write_wmf("deep-saves.wmf", wmf([(0x001E, [])] * 2000 + [(0x0127, [0x8000])]))
