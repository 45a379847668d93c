#!/usr/bin/env python3
"""Writes seeds/MTXReadFuzz/old-2.0.mtx: a database of version 2.0 (item records with file
numbers, doubles only) with two files and three procedures, so that the fuzzer starts from the
older layout too. usage: make-old-layout-seed.py"""
import os
import struct

MAGIC = b"MTX-KVDB"


def header(class_count):
    def chars(text, size):
        return text.encode("latin-1").ljust(size, b" ")
    return (MAGIC + struct.pack("<fi", 2.0, 0) + chars("Old", 214) + b"0" * 32 + bytes(10)
            + chars("Old.vbp", 214) + chars("Seed", 32) + b"2024-03-01" + b"2024-02-29"
            + b"20240229235959" + struct.pack("<h", class_count))


def series(values):
    n = len(values)
    mean = sum(values) / n
    head = struct.pack("<i7dBB", n, mean, 0, min(values), max(values), mean, min(values), max(values), 0, 0)
    return head + bytes(14) + b"".join(struct.pack("<d", v) for v in values)


def record(number, name):
    return struct.pack("<h", number) + name.encode("latin-1").ljust(128, b" ")


classes = [(1, [2100], [(1, "A.bas"), (2, "B.cls")], [[4, 6]]),
           (3, [4050], [(2, "Zeta"), (1, "alpha"), (2, "Beta")], [[3, 1, 2]])]
data = header(len(classes))
data += b"".join(struct.pack("<ihi", nr, len(ids), len(items)) for nr, ids, items, _ in classes)
data += b"".join(struct.pack("<i", i) for _, ids, _, _ in classes for i in ids)
data += b"".join(record(n, name) for _, _, items, _ in classes for n, name in items)
data += b"".join(series(v) for _, _, _, values in classes for v in values)
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "MTXReadFuzz", "old-2.0.mtx")
with open(out, "wb") as f:
    f.write(data)
