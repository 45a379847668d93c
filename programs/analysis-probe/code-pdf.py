#!/usr/bin/python3
"""Printed code from the command line: every parsed source file of the shared fixture project
Inventory in one PDF file, read back by qpdf and poppler. The file passes qpdf --check; pdftotext
finds every file's title and "Page 1" and no table of contents; the outline has one entry per file
in name order, on the page where its text begins; the page is portrait with one column and
landscape with --columns 2. A second output command or a column count out of range exits 2.

    code-pdf.py PROBE FIXTURES
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
ENTRY = os.path.join(FIXTURES, "Inventory", "Inventory.vbg")
ENV = dict(os.environ, LC_ALL="C")
check = scriptsupport.Checks()


def run(args):
    return subprocess.run(args, capture_output=True, env=ENV, timeout=600)


def page_size(path):
    info = run(["pdfinfo", path]).stdout.decode()
    for line in info.splitlines():
        if line.startswith("Page size:"):
            parts = line.split()
            return float(parts[2]), float(parts[4])
    return 0.0, 0.0


with tempfile.TemporaryDirectory() as out:
    for columns in (None, 2):
        path = os.path.join(out, "code%s.pdf" % (columns or ""))
        args = [PROBE, "--code-pdf", path, "--now", "2024-05-01T10:20:30"]
        if columns:
            args += ["--columns", str(columns)]
        result = run(args + [ENTRY])
        if not check(result.returncode == 0, "probe exit %d: %s" % (result.returncode, result.stderr[-400:])):
            continue
        doc = json.loads(result.stdout)
        written = doc.get("reports", [])
        check(len(written) == 1 and written[0]["key"] == "code" and written[0]["error"] == ""
              and written[0]["bytes"] == os.path.getsize(path), "reports entry %r" % written)
        check(run(["qpdf", "--check", path]).returncode == 0, "qpdf --check fails on %s" % path)
        names = sorted((os.path.basename(f["path"]) for f in doc["files"] if f["lines"] > 0), key=str.lower)
        check(len(names) >= 8, "parsed files %r" % names)
        text = run(["pdftotext", "-layout", path, "-"]).stdout.decode("utf-8")
        for name in names:
            check(name in text, "title %s missing" % name)
        check("Page 1" in text, "no Page 1")
        check("Table of Contents" not in text, "a table of contents in the PDF file")
        outline = json.loads(run(["qpdf", "--json", "--json-key=outlines", path]).stdout)["outlines"]
        check([entry["title"] for entry in outline] == names, "outline %r" % [e["title"] for e in outline])
        pages = [entry["destpageposfrom1"] for entry in outline]
        check(pages == sorted(pages) and len(set(pages)) == len(pages), "outline pages %r" % pages)
        width, height = page_size(path)
        check((width < height) == (columns is None), "page %gx%g with columns %r" % (width, height, columns))

    for bad in (["--columns", "5"], ["--report", "Status", "--format", "pdf", "--out", out]):
        result = run([PROBE, "--code-pdf", os.path.join(out, "x.pdf")] + bad + [ENTRY])
        check(result.returncode == 2, "%r exits %d" % (bad, result.returncode))

check.finish()
