#!/usr/bin/python3
"""Prints the VBA projects of an Office document as JSON, read without the program's code: its own
compound-file reader, its own decompressor, its own reading of the dir and PROJECT streams.

    vbadump.py FILE [ANSI-CODE-PAGE]   the projects of a document
    vbadump.py --compress              standard input compressed to standard output
    vbadump.py --decompress            the reverse
"""
import json
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile


# --- the compressed container -------------------------------------------------------------------

def _bit_count(difference):
    count = 4
    while (1 << count) < difference:
        count += 1
    return count


def compress(data):
    """The container of the data, with the longest nearest match at every step."""
    out = bytearray(b"\x01")
    for start in range(0, len(data), 4096):
        chunk = data[start:start + 4096]
        body = bytearray()
        where = {}
        pos = 0
        while pos < len(chunk):
            flag_at = len(body)
            body.append(0)
            flags = 0
            for bit in range(8):
                if pos >= len(chunk):
                    break
                count = _bit_count(pos)
                max_len = (0xFFFF >> count) + 3
                best_len, best_off = 0, 0
                for cand in reversed(where.get(chunk[pos:pos + 3], [])):
                    length = 0
                    while length < max_len and pos + length < len(chunk) and chunk[cand + length] == chunk[pos + length]:
                        length += 1
                    if length > best_len:
                        best_len, best_off = length, pos - cand
                        if length == max_len:
                            break
                if best_len >= 3:
                    token = ((best_off - 1) << (16 - count)) | (best_len - 3)
                    body += struct.pack("<H", token)
                    flags |= 1 << bit
                    step = best_len
                else:
                    body.append(chunk[pos])
                    step = 1
                for p in range(pos, pos + step):
                    where.setdefault(chunk[p:p + 3], []).append(p)
                pos += step
            body[flag_at] = flags
        if len(body) > 4096:
            out += struct.pack("<H", 0x3FFF) + chunk.ljust(4096, b"\x00")
        else:
            out += struct.pack("<H", 0xB000 | (len(body) + 2 - 3)) + body
    return bytes(out)


def decompress(data):
    if not data or data[0] != 1:
        raise ValueError("no container signature")
    out = bytearray()
    pos = 1
    while pos < len(data):
        if pos + 2 > len(data):
            raise ValueError("cut chunk header")
        header = struct.unpack_from("<H", data, pos)[0]
        size = (header & 0x0FFF) + 3
        if (header >> 12) & 7 != 3:
            raise ValueError("bad chunk signature")
        end = min(pos + size, len(data))
        chunk_start = len(out)
        pos += 2
        if not header & 0x8000:
            out += data[pos:pos + 4096]
            pos += 4096
            continue
        while pos < end:
            flags = data[pos]
            pos += 1
            for bit in range(8):
                if pos >= end:
                    break
                if not flags & (1 << bit):
                    out.append(data[pos])
                    pos += 1
                    continue
                token = struct.unpack_from("<H", data, pos)[0]
                pos += 2
                count = _bit_count(len(out) - chunk_start)
                length = (token & (0xFFFF >> count)) + 3
                offset = (token >> (16 - count)) + 1
                if offset > len(out) - chunk_start:
                    raise ValueError("copy before the chunk")
                for _ in range(length):
                    out.append(out[-offset])
    return bytes(out)


# --- the compound file --------------------------------------------------------------------------

class Compound:
    def __init__(self, data):
        if data[:8] != b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1":
            raise ValueError("not a compound file")
        self.data = data
        shift, mini_shift = struct.unpack_from("<HH", data, 30)
        self.sector = 1 << shift
        self.mini = 1 << mini_shift
        dir_start, = struct.unpack_from("<I", data, 48)
        self.cutoff, minifat_start, _, difat_start, difat_count = struct.unpack_from("<IIIII", data, 56)
        difat = list(struct.unpack_from("<109I", data, 76))
        s = difat_start
        for _ in range(difat_count):
            entries = struct.unpack_from("<%dI" % (self.sector // 4), self._sector(s))
            difat += entries[:-1]
            s = entries[-1]
        self.fat = []
        for s in difat:
            if s >= 0xFFFFFFFA:
                continue
            self.fat += struct.unpack_from("<%dI" % (self.sector // 4), self._sector(s))
        directory = self._chain(dir_start)
        self.entries = []
        for off in range(0, len(directory), 128):
            e = directory[off:off + 128]
            name_len, kind = struct.unpack_from("<HB", e, 64)
            name = e[:max(name_len - 2, 0)].decode("utf-16-le")
            left, right, child = struct.unpack_from("<III", e, 68)
            start, size = struct.unpack_from("<IQ", e, 116)
            self.entries.append(dict(name=name, kind=kind, left=left, right=right, child=child, start=start,
                                     size=size if self.sector == 4096 else size & 0xFFFFFFFF))
        root = self.entries[0]
        self.ministream = self._chain(root["start"])[:root["size"]]
        self.minifat = []
        if minifat_start < 0xFFFFFFFA:
            m = self._chain(minifat_start)
            self.minifat = list(struct.unpack_from("<%dI" % (len(m) // 4), m))

    def _sector(self, s):
        off = (s + 1) * self.sector
        return self.data[off:off + self.sector]

    def _chain(self, s, table=None, unit=None, read=None):
        table = self.fat if table is None else table
        read = read or self._sector
        out = bytearray()
        seen = set()
        while s < 0xFFFFFFFA and s not in seen and s < len(table):
            seen.add(s)
            out += read(s)
            s = table[s]
        return bytes(out)

    def children(self, index):
        """The names and entry numbers below a storage."""
        found = {}
        stack = [self.entries[index]["child"]]
        while stack:
            i = stack.pop()
            if i >= len(self.entries) or i in found.values():
                continue
            e = self.entries[i]
            found[e["name"]] = i
            stack += [e["left"], e["right"]]
        return found

    def find(self, path):
        index = 0
        for part in path:
            kids = {k.upper(): v for k, v in self.children(index).items()}
            if part.upper() not in kids:
                return None
            index = kids[part.upper()]
        return index

    def read(self, index):
        e = self.entries[index]
        if e["size"] < self.cutoff:
            mini = lambda s: self.ministream[s * self.mini:(s + 1) * self.mini]
            return self._chain(e["start"], self.minifat, read=mini)[:e["size"]]
        return self._chain(e["start"])[:e["size"]]


# --- the VBA project ----------------------------------------------------------------------------

def decrypt(hex_text):
    data = bytes.fromhex(hex_text)
    seed, version_enc, key_enc = data[0], data[1], data[2]
    key = seed ^ key_enc
    unencrypted1, encrypted1, encrypted2 = key, key_enc, version_enc
    out = []
    for byte_enc in data[3:]:
        byte = byte_enc ^ ((encrypted2 + unencrypted1) & 0xFF)
        out.append(byte)
        encrypted2, encrypted1, unencrypted1 = encrypted1, byte_enc, byte
    ignored = (seed & 6) // 2
    length = struct.unpack_from("<I", bytes(out), ignored)[0]
    return bytes(out[ignored + 4:ignored + 4 + length])


def encrypt(data, seed, project_id):
    key = sum(project_id.encode("ascii")) & 0xFF
    version_enc, key_enc = seed ^ 2, seed ^ key
    out = bytearray([seed, version_enc, key_enc])
    unencrypted1, encrypted1, encrypted2 = key, key_enc, version_enc
    plain = bytes([0] * ((seed & 6) // 2)) + struct.pack("<I", len(data)) + data
    for byte in plain:
        byte_enc = byte ^ ((encrypted2 + unencrypted1) & 0xFF)
        out.append(byte_enc)
        encrypted2, encrypted1, unencrypted1 = encrypted1, byte_enc, byte
    return out.hex().upper()


def _libid(text):
    m = re.match(r"^\*\\[GH](\{[^}]*\})#([0-9A-Fa-f]+)\.([0-9A-Fa-f]+)#[^#]*#([^#]*)#(.*)$", text)
    if m:
        return dict(type=0, guid=m.group(1), major=int(m.group(2), 16), minor=int(m.group(3), 16),
                    fullpath=m.group(4), description=m.group(5))
    return dict(type=0, guid="", major=0, minor=0, fullpath="", description="")


def parse_dir(data, ansi):
    pos = 0
    codepage = None
    info = dict(name="", docstring="", helpfile="", helpcontext=0, constants="", references=[], modules=[])
    module = None
    reference = None
    in_control = False
    text = lambda b: b.decode("cp%d" % (codepage or ansi), errors="replace")
    while pos + 6 <= len(data):
        rid, size = struct.unpack_from("<HI", data, pos)
        if rid == 0x0009:
            size = 6
        body = data[pos + 6:pos + 6 + size]
        pos += 6 + size
        if rid == 0x0003:
            codepage = struct.unpack("<H", body)[0]
        elif rid == 0x0004:
            info["name"] = text(body)
        elif rid == 0x0005:
            info["docstring"] = text(body)
        elif rid == 0x0006:
            info["helpfile"] = text(body)
        elif rid == 0x0007:
            info["helpcontext"] = struct.unpack("<I", body)[0]
        elif rid == 0x000C:
            info["constants"] = text(body)
        elif rid == 0x0016:
            if not in_control:
                reference = dict(name=text(body))
                info["references"].append(reference)
        elif rid == 0x0033:
            reference.update(_libid(text(body)))
        elif rid == 0x002F:
            in_control = True
        elif rid == 0x0030:
            in_control = False
            n, = struct.unpack_from("<I", body, 0)
            if "guid" not in reference:
                reference.update(_libid(text(body[4:4 + n])))
        elif rid == 0x000D:
            n, = struct.unpack_from("<I", body, 0)
            reference.update(_libid(text(body[4:4 + n])))
        elif rid == 0x000E:
            n, = struct.unpack_from("<I", body, 0)
            path = text(body[4:4 + n])
            reference.update(type=1, guid="", major=0, minor=0, fullpath=path[3:] if path.startswith("*\\") else path,
                             description="")
        elif rid == 0x0019:
            module = dict(name=text(body), stream="", offset=0, procedural=False)
            info["modules"].append(module)
        elif rid == 0x001A:
            module["stream"] = text(body)
        elif rid == 0x0031:
            module["offset"] = struct.unpack("<I", body)[0]
        elif rid == 0x0021:
            module["procedural"] = True
    info["codepage"] = codepage or 0
    return info


def _lines(text):
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    while lines and lines[0].startswith("Attribute "):
        lines.pop(0)
    return len(lines)


def read_project(cf, base, ansi, filename):
    def stream(*path):
        index = cf.find(list(base) + list(path))
        return None if index is None else cf.read(index)

    info = parse_dir(decompress(stream("VBA", "dir")), ansi)
    page = "cp%d" % (info["codepage"] or ansi)
    kinds = {}
    keys = {}
    for line in stream("PROJECT").decode(page).split("\r\n"):
        if line.startswith("["):
            break
        key, _, value = line.partition("=")
        if key in ("Document", "Module", "Class", "BaseClass"):
            kinds[value.split("/")[0].upper()] = dict(Document=100, Module=1, Class=2, BaseClass=3)[key]
        elif key in ("CMG", "DPB", "GC"):
            keys[key] = decrypt(value.strip('"')).hex()
    locked = keys.get("GC", "ff") == "00"
    components = []
    for m in info["modules"]:
        kind = 1 if m["procedural"] else kinds.get(m["name"].upper(), 2)
        raw = stream("VBA", m["stream"])
        source = decompress(raw[m["offset"]:]).decode(page, errors="replace")
        source = re.sub(r"\r\n|\r|\n", "\r\n", source)
        component = dict(name=m["name"], type=kind, lines=_lines(source), source=source)
        if kind == 3:
            frame = stream(m["stream"], "\x03VBFrame")
            component["designer"] = frame.decode(page) if frame is not None else ""
        components.append(component)
    return dict(name=info["name"], filename=filename, codepage=info["codepage"], description=info["docstring"],
                helpfile=info["helpfile"], helpcontext=info["helpcontext"], locked=locked, protection=keys,
                references=info["references"], components=[] if locked else components)


MAIN_PARTS = ("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
              "http://schemas.microsoft.com/visio/2010/relationships/document")
VBA_PART = "http://schemas.microsoft.com/office/2006/relationships/vbaProject"


def _rel(z, part, wanted):
    folder, _, name = part.rpartition("/")
    rels = (folder + "/" if folder else "") + "_rels/" + name + ".rels"
    if rels not in z.namelist():
        return None
    for r in ET.fromstring(z.read(rels)):
        if r.get("Type") in wanted:
            target = r.get("Target")
            parts = ([] if target.startswith("/") else folder.split("/") if folder else []) + target.lstrip("/").split("/")
            out = []
            for p in parts:
                if p == "..":
                    out and out.pop()
                elif p not in ("", "."):
                    out.append(p)
            return "/".join(out)
    return None


def dump(path, ansi=1252):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"PK":
        z = zipfile.ZipFile(path)
        main = _rel(z, "", MAIN_PARTS)
        vba = _rel(z, main, (VBA_PART,)) if main else None
        if vba is None:
            return [dict(name="VBAProject", filename=path, components=[], references=[])]
        return [read_project(Compound(z.read(vba)), [], ansi, path)]
    cf = Compound(data)
    for storage in ("_VBA_PROJECT_CUR", "Macros"):
        if cf.find([storage]) is not None:
            return [read_project(cf, [storage], ansi, path)]
    return [dict(name="VBAProject", filename=path, components=[], references=[])]


if __name__ == "__main__":
    if sys.argv[1:] == ["--compress"]:
        sys.stdout.buffer.write(compress(sys.stdin.buffer.read()))
    elif sys.argv[1:] == ["--decompress"]:
        sys.stdout.buffer.write(decompress(sys.stdin.buffer.read()))
    else:
        print(json.dumps(dump(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1252), indent=1,
                         ensure_ascii=False, sort_keys=True))
