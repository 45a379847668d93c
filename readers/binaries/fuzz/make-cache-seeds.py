#!/usr/bin/python3
"""Writes the seeds of AssemblyCacheFuzz: cache files of an assembly's tables for the key the
target asks for (the file /fuzz/a.dll, 7680 bytes, modified at 1 s 2 ns), written here from the
format's description: the magic "CDVASMTB", the format version, a reserved 0, the index's size
and checksum, the index (the key, the namespaces, the candidates with their records' offsets,
lengths and checksums), then the records. Little-endian; texts are UTF-16 with a count of code
units, names UTF-8 with a count of bytes."""
import os
import struct

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "AssemblyCacheFuzz")
MASK = (1 << 64) - 1
VERSION = 2
KEY = ("/fuzz/a.dll", 7680, 1, 2)


def mix(h, word):
    h = ((h ^ word) * 0xFF51AFD7ED558CCD) & MASK
    return h ^ (h >> 32)


def checksum(data):
    """Four running values over the 32-byte blocks, a word each, folded into the first after the
    last block; the words after the blocks and the bytes after the words go into that one."""
    lanes = [(0x9E3779B97F4A7C15 ^ len(data)) & MASK, 0x6A09E667F3BCC909, 0xBB67AE8584CAA73B,
             0x3C6EF372FE94F82B]
    blocks = len(data) - len(data) % 32
    for i in range(0, blocks, 32):
        for k in range(4):
            lanes[k] = mix(lanes[k], struct.unpack_from("<Q", data, i + 8 * k)[0])
    h = lanes[0]
    if blocks:
        for k in range(1, 4):
            h = mix(h, lanes[k])
    whole = len(data) - len(data) % 8
    for i in range(blocks, whole, 8):
        h = mix(h, struct.unpack_from("<Q", data, i)[0])
    tail = int.from_bytes(data[whole:], "little")
    h = ((h ^ tail) * 0xC4CEB9FE1A85EC53) & MASK
    return h ^ (h >> 29)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def name(text):
    data = text.encode("utf-8")
    return u32(len(data)) + data


def text(t):
    data = t.encode("utf-16-le")
    return u32(len(data) // 2) + data


def enum(full_name, members, underlying="Integer", scope=5):
    out = text(underlying) + text(full_name) + u32(scope) + text("") + u32(len(members))
    for member, value in members:
        out += text(member) + text(value)
    return out


def type_(full_name, kind=1, base="", fields=(), nested=(), members=(), enums=()):
    out = text("") + text("") + text("") + text(base) + text(full_name) + u32(5) + u32(kind) + text("")
    out += u32(len(enums)) + b"".join(enums)
    out += u32(len(fields))
    for type_name, field, constant, value in fields:
        out += text(type_name) + u32(0) + bytes([constant]) + text(field) + u32(5) + text(value)
    out += u32(len(nested)) + b"".join(nested)
    out += u32(len(members))
    for kind_, member, parameters, result, flags in members:
        out += (text("") + u32(flags) + text("") + text(member) + text(parameters) + text(result) + u32(5) +
                u32(kind_) + text(""))
    return out


def cache(namespaces, candidates, version=VERSION):
    """candidates: (row, name, member names, kind 0/1/2, record bytes)."""
    records = b""
    index = name(KEY[0]) + struct.pack("<QQQ", KEY[1], KEY[2], KEY[3])
    index += u32(len(namespaces)) + b"".join(text(n) for n in namespaces)
    index += u32(len(candidates))
    for row, written, members, kind, record in candidates:
        index += u32(row) + name(written) + u32(len(members)) + b"".join(name(m) for m in members)
        index += bytes([kind]) + struct.pack("<QI", len(records), len(record)) + struct.pack("<Q", checksum(record))
        records += record
    return b"CDVASMTB" + u32(version) + u32(0) + struct.pack("<QQ", len(index), checksum(index)) + index + records


def write(file_name, data):
    with open(os.path.join(FOLDER, file_name), "wb") as out:
        out.write(data)


os.makedirs(FOLDER, exist_ok=True)
tree = type_("Orchard.Trees.Tree", base="Orchard.Trees.Plant",
             fields=[("Integer", "Rings", 0, ""), ("String", "Kind", 1, "\"oak\"")],
             nested=[type_("Branch", members=[(1, "Length", "", "Double", 0)])],
             members=[(6, "New", "ByVal age As Integer", "", 0), (1, "Age", "ByVal at As Date", "Integer", 16),
                      (2, "Item", "ByVal i As Integer", "Tree", 128 | 256)],
             enums=[enum("Season", [("Spring", "0"), ("Autumn", "2")])])
grove = type_("Orchard.Trees.Grove", kind=0, members=[(0, "Plant", "ByVal t As Tree", "", 64)])
candidates = [
    (1, "tree", [], 1, tree),
    (2, "grove", ["plant"], 1, grove),
    (3, "color", [], 2, enum("Orchard.Color", [("Red", "1"), ("Green", "&H2")], "Byte")),
    (4, "hidden", [], 0, b""),
]
write("orchard", cache(["Orchard", "Orchard.Trees"], candidates))
write("empty", cache([], []))
write("nested-deep", cache(["A"], [(1, "a", [], 1, type_("A.A", nested=[type_("B", nested=[type_("C")])]))]))
write("other-version", cache(["Orchard"], candidates[:1], version=VERSION + 1))
damaged = bytearray(cache(["Orchard"], candidates))
damaged[-3] ^= 0x5A
write("damaged-record", bytes(damaged))
