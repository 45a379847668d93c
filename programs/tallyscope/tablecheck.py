#!/usr/bin/python3
"""Reads a table export of Tallyscope the way other programs do and prints what it found, UTF-8,
one item a line, every row as a JSON list of its cell texts.
  csv FILE SEPARATOR   the rows as Python's csv module reads them (cp1252)
  html FILE            "h1" and its text per heading, "table" and its class per table, then its
                       rows; "error" and each of html5lib's parse errors (the missing DOCTYPE aside)
"""
import csv
import io
import json
import sys

import html5lib


def main():
    out = io.TextIOWrapper(sys.stdout.buffer, encoding="utf-8", newline="\n")
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "csv":
        with open(path, encoding="cp1252", newline="") as f:
            for row in csv.reader(f, delimiter=sys.argv[3]):
                out.write(json.dumps(row) + "\n")
    else:
        with open(path, "rb") as f:
            data = f.read()
        parser = html5lib.HTMLParser(namespaceHTMLElements=False)
        document = parser.parse(data, override_encoding="cp1252")
        for element in document.iter():
            if element.tag == "h1":
                out.write("h1 %s\n" % "".join(element.itertext()))
            elif element.tag == "table":
                out.write("table %s\n" % element.get("class"))
                for row in element.iter("tr"):
                    cells = [" ".join("".join(c.itertext()).split()) for c in row if c.tag in ("td", "th")]
                    out.write(json.dumps(cells) + "\n")
        for error in parser.errors:
            if error[1] != "expected-doctype-but-got-start-tag":
                out.write("error %s\n" % (error,))
    out.flush()


main()
