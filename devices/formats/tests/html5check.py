#!/usr/bin/python3
"""Reads an HTML file with html5lib (an independent HTML5 parser) and prints what tests check.

    html5check.py FILE [--attr TAG NAME]... [--text TAG]... [--encoding NAME]

Prints "errors: N" and one "error: CODE" line per parse error (the missing DOCTYPE, which the
report files leave out on purpose, is not counted), then for each --attr query one line
"attr TAG NAME: VALUE" per element of that tag holding the attribute, and for each --text query
one line "text TAG: TEXT" per element; VALUE and TEXT are JSON strings.
"""
import json
import sys

import html5lib

args = sys.argv[1:]
path = args.pop(0)
queries = []
encoding = None
while args:
    option = args.pop(0)
    if option == "--attr":
        queries.append(("attr", args.pop(0), args.pop(0)))
    elif option == "--text":
        queries.append(("text", args.pop(0), None))
    elif option == "--encoding":
        encoding = args.pop(0)
with open(path, "rb") as f:
    data = f.read()
parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
document = parser.parse(data, override_encoding=encoding) if encoding else parser.parse(data)
errors = [e[1] for e in parser.errors if e[1] != "expected-doctype-but-got-start-tag"]
print("errors: %d" % len(errors))
for code in errors:
    print("error: " + code)
for kind, tag, name in queries:
    for element in document.iter(tag):
        if kind == "attr" and name in element.attrib:
            print("attr %s %s: %s" % (tag, name, json.dumps(element.attrib[name], ensure_ascii=False)))
        elif kind == "text":
            print("text %s: %s" % (tag, json.dumps("".join(element.itertext()), ensure_ascii=False)))
