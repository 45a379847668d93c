#!/usr/bin/python3
"""Writes the seeds of MtxHeaderFuzz: a new title and a new project file name, each ended by a
NUL, a byte for the day of the new date, then a metrics database (the layout of
tables/mtxfile/MtxFormat.h: a header of 554 bytes with its digest, then one class of items with its
names and one series). Variants: ANSI texts of an older version, a header alone, a title of
32 KB, a file cut inside the header."""
import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "seeds", "MtxHeaderFuzz")
os.makedirs(FOLDER, exist_ok=True)
INTEGRITY = 1847302659


def field(text, size, fill):
    return text[:size] + fill * (size - len(text[:size]))


def database(version=3.0, flags=3, title="MyApp v1.2.3", name="MyApp.vbp", body=True):
    names = b"Main\0Other"
    rest = b""
    if body:
        rest = (struct.pack("<ihi", 1, 1, 2) + struct.pack("<i", 1) + struct.pack("<iii", len(names), 2, 0) + names +
                struct.pack("<i7d", 2, 1.5, 0.5, 1, 2, 1.5, 1, 2) + bytes([1, 3]) + bytes(14) + bytes([1, 2]))
    fill = b"\0" if flags & 2 else b" "
    generator = field(b"Codrovan v1.0.0", 32, b" ")
    save, stamp = b"2024-05-07", b"20240506134530"
    length = 554 + len(rest)
    digest = hashlib.md5(stamp + generator + save + ("%d%X" % (INTEGRITY, length)).encode()).hexdigest().upper()
    header = (b"MTX-KVDB" + struct.pack("<fi", version, flags) + field(title.encode("utf-8"), 214, fill) +
              digest.encode() + b" " * 10 + field(name.encode("utf-8"), 214, fill) + generator + save +
              b"2024-05-06" + stamp + struct.pack("<h", 1 if body else 0))
    assert len(header) == 554
    return header + rest


def seed(name, title, project, day, data):
    with open(os.path.join(FOLDER, name), "wb") as out:
        out.write(title.encode("utf-8") + b"\0" + project.encode("utf-8") + b"\0" + bytes([day]) + data)


seed("database", "New title \u00e9", "New.vbp", 3, database())
seed("ansi", "Caf\u00e9", "Old.vbp", 59, database(version=1.0, flags=1))
seed("header-only", "", "", 0, database(body=False))
seed("long-title", "T" * 32768, "\u00e9" * 300, 255, database())
seed("cut", "t", "n", 1, database()[:300])
