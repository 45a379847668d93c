#!/usr/bin/python3
"""Reads an HTML site folder or an MHT web archive with independent readers and prints what the
tests check: html5lib for pages, html.parser for the help index, the email package for the
archive, PIL for the GIF pictures and, on request, Debian's chromium for how an archive renders.

    multifile-check.py site FOLDER
    multifile-check.py mht FILE [--dom]

site prints "files: NAME..." (sorted), per page "page NAME errors=N css=yes|no home=yes|no",
"gif: WxH" for codrovan.gif and per index entry "entry KEYWORD|TITLE|LOCAL".
mht prints "subject: TEXT", per part "part TYPE LOCATION" with " bom=yes|no errors=N" for HTML and
" gif=WxH" for GIF pictures; with --dom also "dom: HEADING" per heading chromium's DOM holds.
"""
import email
import email.policy
import html.parser
import io
import os
import subprocess
import sys
import tempfile

import html5lib
from PIL import Image


def parse(data):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    document = parser.parse(data)
    errors = [e for e in parser.errors if e[1] != "expected-doctype-but-got-start-tag"]
    return document, errors


def links(document):
    return [(l.attrib.get("rel", "").lower(), l.attrib.get("href", ""), l.attrib.get("title", ""))
            for l in document.iter("link")]


def gif_size(data):
    image = Image.open(io.BytesIO(data))
    return "%s %dx%d" % (image.format, image.size[0], image.size[1])


class IndexReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.entries, self.current = [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "object" and attrs.get("type") == "text/sitemap":
            self.current = []
        elif tag == "param" and self.current is not None:
            self.current.append((attrs.get("name"), attrs.get("value")))

    def handle_endtag(self, tag):
        if tag == "object" and self.current is not None:
            names = [v for n, v in self.current if n == "Name"]
            local = [v for n, v in self.current if n == "Local"]
            self.entries.append("|".join(names[:2] + local[:1]))
            self.current = None


def site(folder):
    names = sorted(os.listdir(folder))
    print("files: " + " ".join(names))
    for name in names:
        path = os.path.join(folder, name)
        data = open(path, "rb").read()
        if name.endswith(".html"):
            document, errors = parse(data)
            found = links(document)
            css = any(rel == "stylesheet" and href == "report.css" for rel, href, _ in found)
            home = ("index", "index.html", "Home") in found
            print("page %s errors=%d css=%s home=%s" % (name, len(errors), "yes" if css else "no",
                                                        "yes" if home else "no"))
            for e in errors:
                print("error: %s %s" % (name, e[1]))
        elif name.endswith(".gif"):
            print("gif: " + gif_size(data))
        elif name.endswith(".hhk"):
            reader = IndexReader()
            reader.feed(data.decode("cp1252"))
            for entry in reader.entries:
                print("entry " + entry)


def mht(path, dom):
    data = open(path, "rb").read()
    message = email.message_from_bytes(data, policy=email.policy.default)
    print("subject: " + str(message["Subject"]))
    for part in message.iter_parts():
        body = part.get_payload(decode=True)
        line = "part %s %s" % (part.get_content_type(), part["Content-Location"])
        if part.get_content_type() == "text/html":
            _, errors = parse(body)
            line += " bom=%s errors=%d" % ("yes" if body.startswith(b"\xef\xbb\xbf") else "no", len(errors))
        elif part.get_content_type() == "image/gif":
            line += " gif=" + gif_size(body).split()[1]
        print(line)
    if dom:
        with tempfile.TemporaryDirectory() as profile:
            run = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                  "--user-data-dir=" + profile, "--dump-dom", "file://" + os.path.abspath(path)],
                                 capture_output=True, timeout=120)
        document, _ = parse(run.stdout)
        for level in ("h1", "h2"):
            for heading in document.iter(level):
                print("dom: " + " ".join("".join(heading.itertext()).split()))


if sys.argv[1] == "site":
    site(sys.argv[2])
else:
    mht(sys.argv[2], "--dom" in sys.argv[3:])
