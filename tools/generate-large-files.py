#!/usr/bin/env python3
"""Writes a folder of classic standard modules of one size each, for the memory of the analysis of
the largest input it reads.

    tools/generate-large-files.py OUT [--files N] [--bytes B] [--seed S]

OUT gets N modules (default 8) of exactly B bytes each (default 128,000,000, the input cap: of the
default 1 GB folder the analysis reads the first file and refuses the others), CR LF and
Windows-1252, holding the procedures tools/generate-large-project.py writes, cut at the end of a
procedure and filled up with one comment line. Measured as

    /usr/bin/time -f %M build/release/programs/analysis-probe --summary --phase1-workers 4 OUT/

The same arguments always give the same files."""
import argparse
import importlib.util
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("large_project", os.path.join(HERE, "generate-large-project.py"))
large_project = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(large_project)


def module_bytes(name, size, rng):
    # About 25 bytes a line: one text of size // 20 lines is longer than size.
    text = large_project.classic_module_text(name, size // 20, rng, "bas").encode("cp1252")
    assert len(text) > size, "the procedures are shorter than the module"
    cut = text.find(b"\r\n", text.rfind(b"\r\nEnd ", 0, size - 3) + 2) + 2
    body = text[:cut]
    filler = size - len(body)
    if filler >= 3:
        body += b"'" + b"x" * (filler - 3) + b"\r\n"
    return body + b" " * (size - len(body))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", help="folder to write the modules into (made when missing)")
    parser.add_argument("--files", type=int, default=8, metavar="N", help="number of modules (default 8)")
    parser.add_argument("--bytes", type=int, default=128_000_000, metavar="B",
                        help="size of each module in bytes (default 128,000,000)")
    parser.add_argument("--seed", type=int, default=1998, help="seed of the generator (default 1998)")
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    for i in range(args.files):
        name = "modLarge%d" % (i + 1)
        with open(os.path.join(args.output, name + ".bas"), "wb") as out:
            out.write(module_bytes(name, args.bytes, random.Random(args.seed + i)))


if __name__ == "__main__":
    main()
