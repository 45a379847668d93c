"""Runs pdf-sample and reads its file back with independent readers: qpdf checks the structure,
pdfinfo the document information and page sizes, pdffonts the font objects, pdftotext the text,
pdfimages the images.
A second run with the same clock writes the same bytes. Usage: check.py PDF-SAMPLE"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

SAMPLE = sys.argv[1]
JPEG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "devices", "paper", "pdf", "tests", "fixtures",
                    "rgb-200x100.jpg")
NOW = "2026-01-15T10:00:00"
check = scriptsupport.Checks()


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True, encoding="utf-8")


with tempfile.TemporaryDirectory() as folder:
    first, second = os.path.join(folder, "first.pdf"), os.path.join(folder, "second.pdf")
    for path in (first, second):
        done = run(SAMPLE, path, "--now", NOW, "--jpeg", JPEG)
        check(done.returncode == 0, f"pdf-sample {path} exited {done.returncode}: {done.stderr}")
    with open(first, "rb") as a, open(second, "rb") as b:
        check(a.read() == b.read(), "two runs with the same clock differ")

    done = run("qpdf", "--check", first)
    check(done.returncode == 0, "qpdf --check: " + done.stdout + done.stderr)

    info = run("pdfinfo", "-f", "1", "-l", "2", first).stdout
    check("Pages:           2\n" in info, "two pages, the empty third dropped:\n" + info)
    check("Title:           \u041e\u0442\u0447\u0451\u0442 Codrovan\n" in info, "the Cyrillic title:\n" + info)
    check("Page    1 size:  595.3 x 841.9 pts (A4)" in info, "page 1 A4:\n" + info)
    check("Page    2 size:  842 x 595 pts" in info, "page 2 landscape:\n" + info)
    check("CreationDate:    Thu Jan 15 10:00:00 2026" in info, "the creation date of the clock:\n" + info)

    fonts = run("pdffonts", first).stdout
    for name in ("Helvetica-Bold", "Times-Roman", "Courier", "Helvetica ", "ZapfDingbats", "DejaVuSans ",
                 "NotoSansHebrew", "NotoSansArabic", "Helvetica-Oblique"):
        check(name in fonts, f"font {name!r} listed:\n{fonts}")
    # DejaVu Sans in three code blocks (Latin, Cyrillic, Greek): three font objects.
    check(fonts.count("DejaVuSans ") == 3, "three DejaVu Sans blocks:\n" + fonts)

    text = run("pdftotext", "-layout", first, "-").stdout
    for wanted in ("Codrovan PDF sample", "Standard fonts: Times (\"quoted\") and \u20ac 12.50",
                   "Courier: a\\b (c)", "Check \u2713 mark", "Latin \u0416\u0430\u0431\u0430 \u03b1\u03b2\u03b3",
                   "Narrow text at 80 %", "Dark red text", "Right-to-left text"):
        check(wanted in text, f"text {wanted!r} read back:\n{text}")
    # The Hebrew letters are all there (pdftotext may give them in either order).
    for letter in "\u05e9\u05dc\u05d5\u05dd\u05e2":
        check(letter in text, f"Hebrew letter U+{ord(letter):04X} read back")
    # The Arabic line is written in presentation forms, the lam-alef as one ligature.
    check("\ufefb" in text or "\ufefc" in text, "the lam-alef ligature read back:\n" + text)
    # The watermark, turned by 45 degrees, on both kept pages (pdftotext gives it letter by letter).
    qdf = os.path.join(folder, "qdf.pdf")
    run("qpdf", "--qdf", "--object-streams=disable", first, qdf)
    with open(qdf, "rb") as f:
        streams = f.read()
    check(streams.count(b"(SAMPLE) Tj") == 2, "the watermark on both kept pages")

    # The JPEG file once, unchanged; the grey bitmap and the mask beside it on the first page.
    rows = [line.split() for line in run("pdfimages", "-list", first).stdout.splitlines()[2:]]
    check([(r[0], r[2], r[3], r[4], r[5], r[7], r[8]) for r in rows] ==
          [("1", "image", "200", "100", "rgb", "8", "jpeg"), ("1", "image", "16", "16", "gray", "8", "image"),
           ("1", "stencil", "8", "8", "-", "1", "image")], f"images: {rows}")
    with open(JPEG, "rb") as f:
        check(f.read() in streams, "the JPEG data stored unchanged")
    done = run("pdftoppm", "-r", "20", "-f", "1", "-l", "1", "-png", first, os.path.join(folder, "images"))
    check(done.returncode == 0 and not done.stderr, "pdftoppm page 1: " + done.stderr)

    # The shapes page renders without a complaint; the gradient is one pattern object.
    done = run("pdftoppm", "-r", "20", "-f", "2", "-l", "2", "-png", first, os.path.join(folder, "shapes"))
    check(done.returncode == 0 and not done.stderr, "pdftoppm page 2: " + done.stderr)
    check(streams.count(b"/PatternType 2") == 2, "two gradient patterns")

    # Navigation read back with qpdf: every link destination names a page object, the outline
    # holds the two bookmarks, the second under the first, and the page labels of both pages.
    done = run("qpdf", "--json", first)
    check(done.returncode == 0, "qpdf --json: " + done.stderr)
    data = json.loads(done.stdout)
    objects = data["qpdf"][1]
    pages = [p["object"] for p in data["pages"]]

    def value(ref):
        return objects["obj:" + ref]["value"] if isinstance(ref, str) and ref.endswith(" R") else ref

    links = []
    for index, page in enumerate(pages):
        for annot in value(page).get("/Annots", []):
            annot = value(annot)
            if "/Dest" in annot:
                dest = annot["/Dest"]
                links.append((index, "dest", pages.index(dest[0]) if dest[0] in pages else None, dest[3]))
            else:
                links.append((index, "uri", annot["/A"]["/URI"]))
    check(links == [(0, "dest", 1, 587), (0, "uri", "u:https://example.org/codrovan(home)"),
                    (0, "uri", "u:https://example.org/picture")],
          f"links: {links}")
    catalog = value(objects["trailer"]["value"]["/Root"])
    outline = value(catalog.get("/Outlines", "0 0 R")) if "/Outlines" in catalog else {}
    top = value(outline.get("/First", ""))
    child = value(top.get("/First", "")) if isinstance(top, dict) else {}
    check(isinstance(top, dict) and top.get("/Title") == "u:Sample" and outline.get("/First") == outline.get("/Last"),
          f"one top-level bookmark: {outline} {top}")
    check(isinstance(child, dict) and child.get("/Title") == "u:Right-to-left" and child.get("/Dest", [None])[0] == pages[1],
          f"the second bookmark under the first, on page 2: {child}")
    labels = [(label["index"], label["label"]) for label in data.get("pagelabels", [])]
    check(labels == [(0, {"/P": "u:Cover", "/St": 1}), (1, {"/S": "/r", "/St": 1})], f"page labels: {labels}")

if not check.failures:
    print("pdf-sample: file written and read back")
check.finish()
