"""Writes a C++ source file that builds data files into the program as byte arrays, with one
function that answers the bytes of each file by its key. The embed.py scripts of the data folders
(phase2/semantics/data, readers/binaries/data) use it."""


def write(out_path, comment, include, signature, key_name, items):
    """items: (key as a C++ literal, array identifier, bytes) in the order the function tests them."""
    out = ["// " + comment, '#include "%s"' % include, "", "namespace codrovan {", ""]
    for _, ident, data in items:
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
