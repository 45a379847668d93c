#!/usr/bin/python3
"""Reads a report archive the way a mail reader does and prints what it found, one item a line
(UTF-8): "type" and the message's content type; "part", content type and location of each part in
file order, with the format and width PIL decodes for a picture; then, of the first text/html part
(read in the code page argv[2], default cp1252), "img" and the source of each IMG element, "first"
and the text of the first paragraph with its white space collapsed, "error" and each of html5lib's
parse errors (the missing DOCTYPE aside)."""
import email
import io
import sys

import html5lib
from PIL import Image


def main():
    out = io.TextIOWrapper(sys.stdout.buffer, encoding="utf-8", newline="\n")
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f)
    codepage = sys.argv[2] if len(sys.argv) > 2 else "cp1252"
    out.write("type %s\n" % message.get_content_type())
    page = None
    for part in message.walk():
        if part.is_multipart():
            continue
        kind = part.get_content_type()
        line = "part %s %s" % (kind, part.get("Content-Location", "-"))
        data = part.get_payload(decode=True)
        if kind.startswith("image/"):
            picture = Image.open(io.BytesIO(data))
            picture.load()
            line += " %s %d" % (picture.format, picture.size[0])
        elif kind == "text/html" and page is None:
            page = data
        out.write(line + "\n")
    if page is not None:
        parser = html5lib.HTMLParser(namespaceHTMLElements=False)
        document = parser.parse(page, override_encoding=codepage)
        for img in document.iter("img"):
            out.write("img %s\n" % img.get("src"))
        first = document.find(".//p")
        out.write("first %s\n" % (" ".join("".join(first.itertext()).split()) if first is not None else ""))
        for error in parser.errors:
            if error[1] != "expected-doctype-but-got-start-tag":
                out.write("error %s\n" % (error,))
    out.flush()


main()
