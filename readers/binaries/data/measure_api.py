#!/usr/bin/env python3
"""Measures how many Declare statements of real VB projects find a row of the built-in API table.

    readers/binaries/data/measure_api.py [--data DIR] [--libs DIR] [--missing N] FOLDER...

For each folder it reads every VB source file (.bas .cls .frm .ctl .pag .dsr .dob) below it, joins
continued lines, and looks each Declare statement up as the table's lookup does for a classic
Declare: the entry point is the Alias, else the Declare's name, an ordinal finds no row, and a row
matches when its DLL equals the Lib clause's file name or that name without its extension. It
prints the share over the Declares of Windows DLLs, those MinGW-w64 has an import library for
(--libs, Debian's mingw-w64-i686-dev), and over all Declares; --missing lists the entry points
most often left without a row. --data names a folder holding api1.txt and api2.txt (default: this
folder), so that an older table can be measured too.
"""
import argparse
import collections
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = (".bas", ".cls", ".frm", ".ctl", ".pag", ".dsr", ".dob")
DECLARE = re.compile(r'^\s*(?:(?:Public|Private|Global|Friend)\s+)?Declare\s+(?:PtrSafe\s+)?(?:Function|Sub)\s+'
                     r'([A-Za-z]\w*)[$%&!#@]?\s+Lib\s+"([^"]*)"(?:\s+Alias\s+"([^"]*)")?', re.I)


def table(folder):
    """{entry point, lower case: set of DLL fields, lower case}."""
    rows = collections.defaultdict(set)
    for n in (1, 2):
        with open(os.path.join(folder, "api%d.txt" % n), encoding="cp1252", newline="") as f:
            for line in f.read().split("\r\n"):
                fields = line.split("\t")
                if len(fields) >= 6:
                    rows[(fields[1] or fields[2]).lower()].add(fields[0].lower())
    return rows


def declares(folder):
    """(name, Lib, Alias or None) of every Declare statement below folder."""
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.lower().endswith(SOURCES):
                continue
            with open(os.path.join(root, name), "rb") as f:
                lines = re.split(r"\r\n|\n|\r", f.read().decode("cp1252", "replace"))
            i = 0
            while i < len(lines):
                line = lines[i]
                while line.endswith(" _") and i + 1 < len(lines):
                    i += 1
                    line = line[:-1] + lines[i]
                i += 1
                m = DECLARE.match(line)
                if m:
                    yield m.group(1), m.group(2), m.group(3)


def file_name(lib):
    return lib.replace("\\", "/").split("/")[-1].lower()


def finds_row(rows, name, lib, alias):
    entry = alias or name
    if re.match(r"#\d", entry):
        return False
    dll = file_name(lib)
    return bool(rows.get(entry.lower(), set()) & {dll, os.path.splitext(dll)[0]})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", default=HERE)
    parser.add_argument("--libs", default="/usr/i686-w64-mingw32/lib")
    parser.add_argument("--missing", type=int, default=0)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    rows = table(args.data)
    windows = {f[3:-2].lower() for f in os.listdir(args.libs) if f.startswith("lib") and f.endswith(".a")}
    missing = collections.Counter()
    totals = collections.Counter()
    print("%-28s %22s %22s" % ("", "Windows DLLs", "all DLLs"))
    for folder in args.folders:
        counts = collections.Counter()
        for name, lib, alias in declares(folder):
            found = finds_row(rows, name, lib, alias)
            system = os.path.splitext(file_name(lib))[0] in windows
            counts["all"] += 1
            counts["all found"] += found
            counts["windows"] += system
            counts["windows found"] += system and found
            if system and not found:
                missing[(file_name(lib), alias or name)] += 1
        totals.update(counts)
        print("%-28s %22s %22s" % (os.path.basename(os.path.normpath(folder)), share(counts, "windows"),
                                   share(counts, "all")))
    print("%-28s %22s %22s" % ("together", share(totals, "windows"), share(totals, "all")))
    for (lib, entry), count in missing.most_common(args.missing):
        print("%5d %s %s" % (count, lib, entry))


def share(counts, key):
    return "%5d of %5d %5.1f%%" % (counts[key + " found"], counts[key], 100.0 * counts[key + " found"] /
                                   max(counts[key], 1))


if __name__ == "__main__":
    main()
