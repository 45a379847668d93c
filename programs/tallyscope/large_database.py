"""Writes a consistent metrics database of many items from a small one the probe saved: the class of
procedures gets `count` items, named by fixed-width lower-case letters in name order, and each of its
series holds one value throughout (stored as its minimum, no bytes a value); the other classes, the
metric identifiers and the header stay, and the digest is made for the new length. 50 million items
make a file of about 350 MB.

    large_database.py SMALL.mtx OUT.mtx COUNT
"""
import hashlib
import itertools
import string
import struct
import sys

HEADER = 554
PROCEDURES = 3


def enlarge(small, out_path, count):
    data = small
    class_count = struct.unpack_from("<h", data, 552)[0]
    position = HEADER
    classes = []
    for _ in range(class_count):
        classes.append(list(struct.unpack_from("<ihi", data, position)))
        position += 10
    ids_start = position
    position += 4 * sum(series for _, series, _ in classes)
    ids = data[ids_start:position]
    blocks = []
    for _ in classes:
        length, encoding, _ = struct.unpack_from("<iii", data, position)
        blocks.append((encoding, data[position + 12:position + 12 + length]))
        position += 12 + length
    series = []
    for _, series_count, _ in classes:
        own = []
        for _ in range(series_count):
            head = data[position:position + 76]
            kind_count = struct.unpack_from("<i", head, 0)[0]
            width = head[60] if head[60] or head[61] else 8
            own.append(data[position:position + 76 + kind_count * width])
            position += 76 + kind_count * width
        series.append(own)
    letters = string.ascii_lowercase
    width = 1
    while len(letters) ** width < count:
        width += 1
    with open(out_path, "wb") as out:
        header = bytearray(data[:HEADER])
        out.write(header)  # the digest is written once the length is known
        for record in classes:
            if record[0] == PROCEDURES:
                record[2] = count
            out.write(struct.pack("<ihi", *record))
        out.write(ids)
        for (nr, _, _), (encoding, names) in zip(classes, blocks):
            if nr != PROCEDURES:
                out.write(struct.pack("<iii", len(names), encoding, 0) + names)
                continue
            # The block's length comes first; the names follow in pieces.
            out.write(struct.pack("<iii", count * (width + 1) - 1, encoding, 0))
            words = itertools.islice(itertools.product(letters, repeat=width), count)
            pending = []
            for k, word in enumerate(words):
                pending.append("".join(word))
                if len(pending) == 1 << 16:
                    out.write(("\0".join(pending) + ("\0" if k + 1 < count else "")).encode())
                    pending = []
            if pending:
                out.write("\0".join(pending).encode())
        for (nr, _, _), own in zip(classes, series):
            for head in own:
                if nr != PROCEDURES:
                    out.write(head)  # with its values
                    continue
                minimum = struct.unpack_from("<d", head, 20)[0]
                out.write(struct.pack("<i7d", count, minimum, 0.0, minimum, minimum, minimum, minimum, minimum)
                          + bytes([0, 4]) + bytes(14))
        length = out.tell()
    tail = b"%u%X" % (1847302659, length)
    digest = hashlib.md5(bytes(header[538:552]) + bytes(header[486:518]) + bytes(header[518:528]) + tail)
    with open(out_path, "r+b") as out:
        out.seek(230)
        out.write(digest.hexdigest().upper().encode())
    return length


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        small = f.read()
    print(enlarge(small, sys.argv[2], int(sys.argv[3])))
