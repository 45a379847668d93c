#!/usr/bin/env python3
"""Reads a metrics database (.mtx) on its own, field by field, and prints it as JSON.

This reader shares no code with the program's writer: it follows the file layout as written down
for the format (little-endian; header 554 bytes, class records, metric identifiers, item-name
blocks, series headers of 76 bytes and their values) and recomputes the header digest from the
stored fields and the real file length. Tests read every file the writer makes with it.

usage: mtxdump.py FILE [--expect JSON | --expect @FILE.json]

With --expect it prints nothing on success and exits 1 on the first difference: the expected
document must be contained in the dump (objects by their keys, lists element by element and of
the same length, numbers and texts equal). A file that ends before its sections do exits 2.
"""
import hashlib
import json
import struct
import sys

INTEGRITY_CONSTANT = 1847302659
HEADER_SIZE = 554
SERIES_HEADER_SIZE = 76
KINDS = {0: ("<d", 8), 1: ("<i", 4), 2: ("<h", 2), 3: ("<B", 1)}


class Truncated(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Truncated(f"the file ends at {len(self.data)}, {n} bytes wanted at {self.pos}")
        piece = self.data[self.pos:self.pos + n]
        self.pos += n
        return piece

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))


def ansi(raw):
    """Windows-1252; the bytes it leaves undefined stand for the code point of the same value."""
    try:
        return raw.decode("cp1252")
    except UnicodeDecodeError:
        return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252")
                       for b in raw)


def header_text(raw, utf8):
    if utf8:
        return raw.split(b"\0", 1)[0].decode("utf-8", errors="replace")
    return ansi(raw).rstrip(" ")


def digest(datetime_field, generator, save_date, length):
    text = datetime_field + generator + save_date + str(INTEGRITY_CONSTANT).encode() + f"{length:X}".encode()
    return hashlib.md5(text).hexdigest().upper()


def dump(data):
    r = Reader(data)
    (magic, version, flags, title, digest_field, reserved, name, generator, save_date, analysis_date,
     analysis_datetime, class_count) = r.unpack("<8sfi214s32s10s214s32s10s10s14sh")
    utf8 = bool(flags & 2)
    doc = {
        "length": len(data),
        "magic": magic.decode("latin-1"),
        "version": version,
        "flags": flags,
        "title": header_text(title, utf8),
        "titleBytes": len(title.rstrip(b"\0")) if utf8 else len(title),
        "dazavazName": header_text(name, utf8),
        "digest": digest_field.decode("latin-1"),
        "digestOk": digest(analysis_datetime, generator, save_date, len(data)) == digest_field.decode("latin-1"),
        "reservedZero": reserved == bytes(10),
        "generator": generator.decode("latin-1"),
        "saveDate": save_date.decode("latin-1"),
        "analysisDate": analysis_date.decode("latin-1"),
        "analysisDateTime": analysis_datetime.decode("latin-1"),
        "classCount": class_count,
    }
    classes = []
    for _ in range(class_count):
        class_nr, series_count, item_count = r.unpack("<ihi")
        classes.append({"classNr": class_nr, "seriesCount": series_count, "itemCount": item_count})
    for c in classes:
        c["metricIds"] = list(r.unpack(f"<{max(c['seriesCount'], 0)}i"))
    for c in classes:
        length, encoding, reserved_long = r.unpack("<iii")
        raw = r.take(length)
        text = raw.decode("utf-8", errors="replace") if encoding & 2 else ansi(raw)
        c["nameBytes"] = length
        c["encoding"] = encoding
        c["nameBlockReserved"] = reserved_long
        c["names"] = text.split("\0") if c["itemCount"] > 0 else []
    for c in classes:
        series = []
        for _ in range(max(c["seriesCount"], 0)):
            count, mean, std_dev, minimum, maximum, median, q5, q95, width, kind = r.unpack("<i7dBB")
            spare = r.take(14)
            s = {"count": count, "mean": mean, "stdDev": std_dev, "min": minimum, "max": maximum,
                 "median": median, "q5": q5, "q95": q95, "bytesPerValue": width, "kind": kind,
                 "reservedZero": spare == bytes(14)}
            if kind == 4:
                s["values"] = [minimum] * count
            elif kind in KINDS:
                fmt, size = KINDS[kind]
                if size != width:
                    raise Truncated(f"kind {kind} with {width} bytes per value")
                raw = r.take(size * count)
                s["values"] = [v[0] for v in struct.iter_unpack(fmt, raw)]
            else:
                raise Truncated(f"unknown value kind {kind}")
            series.append(s)
        c["series"] = series
    doc["classes"] = classes
    doc["trailingBytes"] = len(data) - r.pos
    return doc


def contains(actual, expected, path="$"):
    """The first place where `expected` is not contained in `actual`, or None."""
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return f"{path}: expected an object, found {json.dumps(actual)}"
        for key, value in expected.items():
            if key not in actual:
                return f"{path}.{key}: missing"
            found = contains(actual[key], value, f"{path}.{key}")
            if found:
                return found
        return None
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            return f"{path}: expected {json.dumps(expected)}, found {json.dumps(actual)}"
        for i, (a, e) in enumerate(zip(actual, expected)):
            found = contains(a, e, f"{path}[{i}]")
            if found:
                return found
        return None
    if actual != expected or isinstance(actual, bool) != isinstance(expected, bool):
        return f"{path}: expected {json.dumps(expected)}, found {json.dumps(actual)}"
    return None


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--expect"):
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        doc = dump(data)
    except Truncated as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 2
    if len(argv) == 2:
        print(json.dumps(doc, indent=1, ensure_ascii=False))
        return 0
    wanted = argv[3]
    if wanted.startswith("@"):
        with open(wanted[1:], encoding="utf-8") as f:
            expected = json.load(f)
    else:
        expected = json.loads(wanted)
    difference = contains(doc, expected)
    if difference:
        print(f"{argv[1]}: {difference}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
