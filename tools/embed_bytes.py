"""Writes a C++ source file that builds data files into the program as byte arrays or string
literals, with one function that answers the bytes of each file by its key. The embed.py scripts of
the data folders (phase2/semantics/data, readers/binaries/data) use it."""


def _literal(line):
    """One line of a text file as a C++ string literal: octal escapes, which no following digit
    can lengthen past three, for everything but printable ASCII, TAB, CR and LF."""
    out = []
    for b in line:
        if b in (0x09, 0x0A, 0x0D):
            out.append({0x09: "\\t", 0x0A: "\\n", 0x0D: "\\r"}[b])
        elif b in (0x22, 0x5C):
            out.append("\\" + chr(b))
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def write(out_path, comment, include, signature, key_name, items, text=False):
    """items: (key as a C++ literal, array identifier, bytes) in the order the function tests them.
    text: write each file as string literals, one a line of the file, which keeps a large text
    table a third of its size as bytes and lets a changed row show as a changed line."""
    out = ["// " + comment, '#include "%s"' % include, "", "namespace codrovan {", ""]
    for _, ident, data in items:
        if text:
            out.append("static const char %s[] =" % ident)
            lines = data.split(b"\n")
            chunks = [line + b"\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
            for chunk in chunks:
                out.append("    " + _literal(chunk))
            out.append("    \"\";")
        else:
            out.append("static const unsigned char %s[] = {" % ident)
            for i in range(0, len(data), 16):
                out.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
            out.append("};")
        out.append("")
    out.append(signature + " {")
    for key, ident, data in items:
        out.append("    if (%s == %s) return {reinterpret_cast<const char*>(%s), %d};" % (key_name, key, ident, len(data)))
    out.append("    return {};")
    out.append("}")
    out.append("")
    out.append("}  // namespace codrovan")
    open(out_path, "w").write("\n".join(out) + "\n")
