#!/usr/bin/python3
"""The documentation from the command line on the shared fixture projects: a web site whose every
page html5lib parses (the frameset, Start with its contents, Home and the index pages), an MHT
archive that python3's email package reads with "index.html" a part and no "00index.html", a PDF
file that qpdf checks with the index topics in its outline, and the text document equal to the
committed text.

    documentation.py PROBE FIXTURES [--regenerate]
"""
import email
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

INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
NOW = "2026-01-15T10:00:00"
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
ROOT = fixture_tree.copy(FIXTURES, os.path.join(WORK.name, "fixtures"))
check = scriptsupport.Checks()


def document(entry, fmt, *extra):
    out = os.path.join(WORK.name, os.path.basename(entry) + "-" + fmt + "-" + str(len(extra)))
    run = subprocess.run([PROBE, "--document", "source", "--format", fmt, "--out", out, "--now", NOW, *extra,
                          entry], capture_output=True, env=ENV, timeout=600)
    result = json.loads(run.stdout) if run.stdout else {}
    check(run.returncode == 0, f"{entry} {fmt}: exits {run.returncode}: {run.stderr[-400:]!r} "
                               f"{[r['error'] for r in result.get('reports', [])]}")
    return result.get("document", {})


def parse(data, what):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False, strict=False)
    try:
        page = parser.parse(data)
    except Exception as e:  # noqa: BLE001
        check(False, f"{what}: {e}")
        return None
    # A page has a body, the frameset its frames.
    check(page.find("body") is not None or page.find(".//frame") is not None, f"{what}: no body and no frames")
    return page


for name, relative in INPUTS.items():
    entry = os.path.join(ROOT, relative)
    # The site: every page parses; the frame names and the index pages the Start page links.
    site = document(entry, "site")
    folder = site.get("file", "")
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".html")) if os.path.isdir(folder) else []
    check(site.get("pages") == len(pages) and len(pages) > 3, f"{name} site: {site} against {pages}")
    for required in ("index.html", "00index.html", "Start.html", "Home.html"):
        check(required in pages, f"{name} site: no {required}")
    for page_name in pages:
        with open(os.path.join(folder, page_name), "rb") as f:
            page = parse(f.read(), f"{name}/{page_name}")
        if page is None:
            continue
        if page_name == "Start.html":
            hrefs = [a.get("href") for a in page.iter("a")]
            # The topics of modules, procedures and declarations come with the source documents;
            # the frame's own pages, the file topics and the indexes are here.
            for target in hrefs:
                if target and not re.match(r"(https?:|mailto:|#|[MPIS]\d+-)", target):
                    check(target.split("#")[0] in pages, f"{name} Start.html links {target}, which is missing")
            text = " ".join(page.itertext())
            check("Module index" in text and "Procedure index" in text, f"{name} Start.html: no index links")
            # A classic project's site has no file index; the Reports link needs the report section.
            check(("File index" in text) == (name == "Ledger"), f"{name} Start.html: file index link")
            check("Reports" not in text and "Home" in text, f"{name} Start.html: Reports or no Home link")
            check("<NOBR>" not in text, f"{name} Start.html: the contents' block is text")
    # The archive: one message, "index.html" a part, no copy of it.
    mht = document(entry, "mht")
    if os.path.isfile(mht.get("file", "")):
        with open(mht["file"], "rb") as f:
            message = email.message_from_binary_file(f)
        # A page named after a non-ASCII item has an 8-bit header, which email hands out as a Header.
        locations = [str(part.get("Content-Location", "")) for part in message.walk()]
        check(any(loc.endswith("index.html") and not loc.endswith("00index.html") for loc in locations),
              f"{name} mht: no index.html part in {locations[:8]}")
        check(not any(loc.endswith("00index.html") for loc in locations), f"{name} mht: 00index.html")
        for part in message.walk():
            if part.get_content_type() == "text/html":
                page = parse(part.get_payload(decode=True), f"{name} mht {part.get('Content-Location')}")
                # The archive's Home page has no link back to the frameset.
                if page is not None and str(part.get("Content-Location", "")).endswith("Home.html"):
                    check(not [a for a in page.iter("a") if "".join(a.itertext()) == "Home"], f"{name} mht: Home link")
    # A partial HTML page of one file: its topic, and one "P" anchor per procedure of the analysis.
    partial = document(entry, "html", "--select", "Money.vb" if name == "Ledger" else "modCodes.bas")
    if os.path.isfile(partial.get("file", "")):
        with open(partial["file"], "rb") as f:
            page = parse(f.read(), f"{name} partial page")
        names = {e.get("id") or e.get("name") for e in page.iter() if e.get("id") or e.get("name")}
        check(len([n for n in names if re.fullmatch(r"P\d+", n or "")]) > 3, f"{name} partial page: P anchors {names}")
        text = " ".join(page.itertext())
        check("Partial Project Source" in text, f"{name} partial page: title")
    # PDF: checked by qpdf, the index topics in the outline.
    pdf = document(entry, "pdf")
    if os.path.isfile(pdf.get("file", "")):
        run = subprocess.run(["qpdf", "--check", pdf["file"]], capture_output=True, text=True)
        check(run.returncode == 0, f"{name} pdf: qpdf --check: {run.stdout[-300:]}")
        outline = subprocess.run(["qpdf", "--json", "--json-key=outlines", pdf["file"]], capture_output=True,
                                 text=True)
        titles = json.dumps(json.loads(outline.stdout or "{}").get("outlines", []))
        for title in ("Module index", "Procedure index", "Dictionary"):
            check(title in titles, f"{name} pdf: {title} not in the outline")
    # Text: the committed text.
    text = document(entry, "text")
    if os.path.isfile(text.get("file", "")):
        with open(text["file"], "rb") as f:
            data = f.read()
        expected = os.path.join(FIXTURES, "expected", name, "Document.txt")
        if REGENERATE:
            with open(expected, "wb") as f:
                f.write(data)
        else:
            check(os.path.exists(expected) and open(expected, "rb").read() == data,
                  f"{name} text: differs from {expected}")

WORK.cleanup()
check.finish()
