#!/usr/bin/python3
"""Compares what the program's reader gave for a document (a JSON file the test wrote) with what
vbadump.py reads in it: vbadump.py compare FACADE.json DOCUMENT. Prints each difference; exit 1
when there is one."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vbadump  # noqa: E402

KEYS = ("name", "description", "helpfile", "helpcontext", "locked", "protection", "codepage")
REFERENCE_KEYS = ("name", "type", "guid", "major", "minor", "fullpath", "description")
COMPONENT_KEYS = ("name", "type", "lines", "source", "designer")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        ours = json.load(f)
    theirs = vbadump.dump(sys.argv[2])[0]
    problems = []

    def same(where, a, b):
        if a != b:
            problems.append("%s: ours %r, vbadump %r" % (where, a, b))

    for key in KEYS:
        if key in theirs:
            same(key, ours.get(key), theirs[key])
    same("references", len(ours["references"]), len(theirs["references"]))
    for i, (a, b) in enumerate(zip(ours["references"], theirs["references"])):
        for key in REFERENCE_KEYS:
            same("reference %d %s" % (i, key), a.get(key), b.get(key))
    same("components", len(ours["components"]), len(theirs["components"]))
    for a, b in zip(ours["components"], theirs["components"]):
        for key in COMPONENT_KEYS:
            same("%s %s" % (b["name"], key), a.get(key), b.get(key))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
