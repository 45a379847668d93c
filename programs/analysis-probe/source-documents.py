#!/usr/bin/python3
"""Source documents from the command line on the shared fixture projects, with problems, callers
and callees shown: one HTML page and a web site in which every internal link finds its page and
anchor (html5lib parses every page), a PDF file that qpdf checks, whose every link names a page
and finds its anchor and whose text (pdftotext) shows the code, and the text document equal to the
committed text.

    source-documents.py PROBE FIXTURES [--regenerate]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import html5lib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
REGENERATE = "--regenerate" in sys.argv[3:]
sys.path.insert(0, FIXTURES)
import fixture_tree  # noqa: E402

INPUTS = {"Inventory": ("Inventory/Inventory.vbg", "Public Sub PurgeOrders()"),
          "Ledger": ("Ledger/Ledger.sln", "Sub Deposit(amount As Money)")}
NOW = "2026-01-15T10:00:00"
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
ROOT = fixture_tree.copy(FIXTURES, os.path.join(WORK.name, "fixtures"))
check = scriptsupport.Checks()


def document(entry, fmt):
    out = os.path.join(WORK.name, os.path.basename(entry) + "-" + fmt)
    run = subprocess.run([PROBE, "--document", "source", "--format", fmt, "--out", out, "--now", NOW, "--problems",
                          "--calls", entry], capture_output=True, env=ENV, timeout=600)
    result = json.loads(run.stdout) if run.stdout else {}
    check(run.returncode == 0, f"{entry} {fmt}: exits {run.returncode}: {run.stderr[-400:]!r}")
    return result.get("document", {}).get("file", "")


def parse(path):
    with open(path, "rb") as f:
        parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False, strict=False)
        return parser.parse(f.read())


def link_check(name, pages):
    """Every link of every page finds its page, and its anchor on that page."""
    anchors = {page: {e.get("id") or e.get("name") for e in tree.iter() if e.get("id") or e.get("name")}
               for page, tree in pages.items()}
    links = 0
    for page, tree in pages.items():
        for a in tree.iter("a"):
            href = a.get("href")
            if not href or re.match(r"(https?|mailto|file):", href):
                continue
            links += 1
            target, _, anchor = href.partition("#")
            target = target or page
            if check(target in pages, f"{name} {page}: {href} names no page"):
                check(not anchor or anchor in anchors[target], f"{name} {page}: {href} finds no anchor")
        for frame in tree.iter("frame"):
            check(frame.get("src") in pages, f"{name} {page}: frame {frame.get('src')} is missing")
    return links


def pdf_check(name, path, code):
    run = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(run.returncode == 0, f"{name} pdf: qpdf --check: {run.stdout[-300:]}")
    document = json.loads(subprocess.run(["qpdf", "--json", path], capture_output=True).stdout)
    objects = document["qpdf"][1]
    page_objects = {page["object"] for page in document["pages"]}
    links = 0
    for page in document["pages"]:
        annotations = objects["obj:" + page["object"]]["value"].get("/Annots", [])
        if isinstance(annotations, str):
            annotations = objects["obj:" + annotations]["value"]
        for annotation in annotations:
            if isinstance(annotation, str):
                annotation = objects["obj:" + annotation]["value"]
            dest = annotation.get("/Dest")
            if annotation.get("/Subtype") != "/Link" or dest is None:
                continue
            links += 1
            check(dest[0] in page_objects, f"{name} pdf: a link names no page: {dest}")
            # The writer points a link whose anchor it never saw at the top of page 1.
            check(dest[1:] != ["/XYZ", None, 0, 0], f"{name} pdf: a link finds no anchor")
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout
    check(code in text, f"{name} pdf: the text lacks {code!r}")
    return links


for name, (relative, code) in INPUTS.items():
    entry = os.path.join(ROOT, relative)
    page = document(entry, "html")
    if check(os.path.isfile(page), f"{name} html: no page"):
        tree = parse(page)
        check(link_check(name, {os.path.basename(page): tree}) > 50, f"{name} html: few links")
        check(code in "".join(tree.itertext()), f"{name} html: no code")
    folder = document(entry, "site")
    if check(os.path.isdir(folder), f"{name} site: no folder"):
        pages = {f: parse(os.path.join(folder, f)) for f in os.listdir(folder) if f.endswith(".html")}
        # Module, procedure and declaration topics have pages of their own.
        for prefix in ("P", "I") + (("M",) if name == "Ledger" else ()):
            check(any(re.match(prefix + r"\d+-", p) for p in pages), f"{name} site: no {prefix} topic")
        check(link_check(name, pages) > 100, f"{name} site: few links")
        for picture in ("info.gif", "warning.gif", "critical.gif", "internal.gif"):
            check(os.path.isfile(os.path.join(folder, picture)), f"{name} site: no {picture}")
        calls = [p for p, tree in pages.items() if "Called by" in " ".join(tree.itertext())]
        check(calls, f"{name} site: no Called by list")
    pdf = document(entry, "pdf")
    if check(os.path.isfile(pdf), f"{name} pdf: no file"):
        check(pdf_check(name, pdf, code) > 20, f"{name} pdf: few links")
    text = document(entry, "text")
    if check(os.path.isfile(text), f"{name} text: no file"):
        data = open(text, "rb").read()
        expected = os.path.join(FIXTURES, "expected", name, "SourceDocument.txt")
        if REGENERATE:
            with open(expected, "wb") as f:
                f.write(data)
        else:
            check(os.path.exists(expected) and open(expected, "rb").read() == data,
                  f"{name} text: differs from {expected}")

WORK.cleanup()
check.finish()
