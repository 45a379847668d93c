#!/usr/bin/env python3
"""Writes the hand-made broken metafiles of the player's fuzz seeds next to the fixture it starts
from (toolkit/drawing/tests/fixtures/uemf/shapes.emf, copied in as shapes.emf). Run from this folder:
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
# and a run of saved states. Then the fixture of bitmap, region, clipping and arc records
# (tests/fixtures/wmf/records.wmf) and its records broken one by one.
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


# Bitmap, region, clipping and arc records: the fixture whole and cut inside its bitmaps, and each
# kind with sizes and counts that lie.
records = open(os.path.join(here, "..", "tests", "fixtures", "wmf", "records.wmf"), "rb").read()
write_wmf("records.wmf", records)
write_wmf("records-cut.wmf", records[:300])


def packed(width, height, bits, compression, table, pixels, used=None):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 0, 0,
                         len(table) if used is None else used, 0)
    return header + b"".join(struct.pack("<I", c) for c in table) + pixels


def words(blob):
    if len(blob) % 2:
        blob += b"\0"
    return list(struct.unpack("<%dH" % (len(blob) // 2), blob))


srccopy = [0x0020, 0x00CC]
write_wmf("bitmaps-lie.wmf", wmf([
    # StretchDIB of 30000 x 30000 pixels in 4 bytes.
    (0x0F43, srccopy + [0, 1, 1, 0, 0, 9, 9, 0, 0] + words(packed(30000, 30000, 24, 0, [], b"\1\2\3\4"))),
    # A run-length bitmap of 2^30 pixels in 2 bytes.
    (0x0B41, srccopy + [1, 1, 0, 0, 9, 9, 0, 0] + words(packed(32768, 32768, 8, 1, [], b"\0\1"))),
    # A colour table of 2^31 entries.
    (0x0940, srccopy + [0, 0, 1, 1, 0, 0] + words(packed(1, 1, 8, 0, [], b"\0\0\0\0", used=0x80000000))),
    # A device bitmap far larger than its record.
    (0x0922, srccopy + [0, 0, 2, 8, 0, 0, 0, 0x7FFF, 0x7FFF, 0x1000, 0x1801]),
    # SetDIBitsToDevice of more scans than the bitmap, starting past its end.
    (0x0D33, [0, 0xFFFF, 0xFFF0, 0, 0, 2, 2, 4, 4] + words(packed(2, 2, 24, 0, [], bytes(16)))),
    # A run-length stream of deltas past every edge.
    (0x0B41, srccopy + [4, 4, 0, 0, 9, 9, 0, 0] + words(packed(4, 4, 4, 2, [0, 0xFFFFFF], b"\0\2\xff\xff\0\2\xff\xff\0\1"))),
    # Block transfers without a bitmap, of the largest sizes.
    (0x0B23, [0x0042, 0, 4, 4, 0, 0, 0, 0x7FFF, 0x7FFF, 0x8000, 0x8000]),
    (0x061D, [0x0009, 0x0055, 0x7FFF, 0x7FFF, 0x8000, 0x8000]),
]))
write_wmf("regions-lie.wmf", wmf([
    # A region of 65535 scans in two words, one whose scan counts more points than it has, and one of
    # an odd count; each filled, framed with a huge stroke, inverted, painted and selected.
    (0x06FF, [0, 6, 0, 0, 34, 0xFFFF, 4, 0, 0, 9, 9, 0xFFFF, 0, 9]),
    (0x06FF, [0, 6, 0, 0, 34, 1, 4, 0, 0, 9, 9, 0x7FFE, 0, 9, 0, 9]),
    (0x06FF, [0, 6, 0, 0, 34, 1, 4, 0, 0, 9, 9, 3, 0, 9, 0, 9, 5, 3]),
    (0x02FC, [0, 0, 0, 0]),
    (0x0228, [0, 3]), (0x0429, [1, 3, 0x7FFF, 0x7FFF]), (0x012A, [2]), (0x012B, [0]),
    (0x012C, [1]), (0x012D, [2]), (0x012C, [0xFFFF]), (0x0228, [0xFFFF, 0xFFFF]),
    # Clipping at the far coordinates, moved further still, and a run of small exclusions.
    (0x0415, [0x7FFF, 0x7FFF, 0x8000, 0x8000]), (0x0220, [0x7FFF, 0x7FFF]),
    (0x0416, [0x7FFF, 0x7FFF, 0x8000, 0x8000]),
] + [(0x0415, [i + 1, i + 1, i, i]) for i in range(0, 400, 2)] + [
    # Arcs, chords and rounded rectangles of no size and of the largest.
    (0x0817, [0] * 8), (0x0830, [0, 0, 0, 0, 5, 5, 5, 5]), (0x061C, [0x7FFF, 0x7FFF, 0, 0, 0, 0]),
    (0x0817, [0x8000, 0x7FFF, 0x7FFF, 0x8000, 0x7FFF, 0x7FFF, 0x8000, 0x8000]),
    (0x061C, [0x8000, 0x8000, 0x7FFF, 0x7FFF, 0x8000, 0x8000]),
    # Pixels at the far coordinates and one cut short.
    (0x041F, [0xFFFF, 0xFFFF, 0x7FFF, 0x8000]), (0x041F, [0x00FF]),
]))

# The picture loader's seeds: one small file of each type it takes by its first bytes, a bitmap
# whose header claims 60000 x 60000 pixels in 54 bytes, and a run-length bitmap of 8192 x 8256
# pixels (258 MB decoded) in 66 bytes: one run and the end of the bitmap.
loads = os.path.join(here, "seeds", "PictureLoadFuzz")
os.makedirs(loads, exist_ok=True)


def write_load(name, blob):
    open(os.path.join(loads, name), "wb").write(blob)


write_load("one.gif", b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
           b"\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b")
# A GIF of no screen size takes its frame's: 15000 x 15000 pixels in 35 bytes, a slow unit once.
write_load("zero-screen.gif", b"GIF89a\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
           b"\x2c\x00\x00\x00\x00\x98\x3a\x98\x3a\x00\x02\x02\x44\x01\x00\x3b")
# Or its frame's far edges: one pixel placed at 14999, 14999 made the same picture, 28 s and 1.6 GB.
write_load("offset-frame.gif", b"GIF89a\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
           b"\x2c\x97\x3a\x97\x3a\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b")
pix = b"\x00\x00\xff\x00"
info = struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 24, 0, len(pix), 2835, 2835, 0, 0)
write_load("one.bmp", b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pix), 0, 0, 14 + len(info)) + info + pix)
write_load("lying.bmp", b"BM" + struct.pack("<IHHI", 0x7FFFFFFF, 0, 0, 54)
           + struct.pack("<IiiHHIIiiII", 40, 60000, 60000, 1, 24, 0, 0, 0, 0, 0, 0))
rle = struct.pack("<IiiHHIIiiII", 40, 8192, 8256, 1, 8, 1, 4, 2835, 2835, 2, 0) + b"\x00\x00\x00\x00\xff\x00\x00\x00"
runs = b"\xff\x01\x00\x01"
write_load("rle-huge.bmp", b"BM" + struct.pack("<IHHI", 14 + len(rle) + len(runs), 0, 0, 14 + len(rle)) + rle + runs)
# The largest picture a bitmap may decode to, of a few bytes: each of its 64 million pixels is
# made into the bitmap, which must not take the fuzzer's time-out.
rle = struct.pack("<IiiHHIIiiII", 40, 8192, 8192, 1, 8, 1, 4, 2835, 2835, 2, 0) + b"\x00\x00\x00\x00\xff\x00\x00\x00"
write_load("rle-largest.bmp", b"BM" + struct.pack("<IHHI", 14 + len(rle) + len(runs), 0, 0, 14 + len(rle)) + rle + runs)
shutil.copy(os.path.join(wmfs, "shapes.wmf"), os.path.join(loads, "shapes.wmf"))
shutil.copy(fixture, os.path.join(loads, "shapes.emf"))
