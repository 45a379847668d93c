#!/usr/bin/python3
"""RTF reports from the command line on the shared fixture projects, read back by Debian's unrtf:
every line of the same report as plain text (title, headings, table rows and their cells) must be
in unrtf's reading of the RTF file. A small tokenizer checks that the groups balance and that the
file holds nothing but 7-bit text and bytes of code page 1252. A rerun with the same clock writes
the same bytes.

    reports-rtf.py PROBE FIXTURES
"""
import html
import json
import os
import re
import subprocess
import sys
import tempfile
from html.parser import HTMLParser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
KEYS = ["ProblemsByLocation", "Dictionary", "MetricsP"]
INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
ENV = dict(os.environ, LC_ALL="C")
check = scriptsupport.Checks()


class Text(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.skip = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("head", "style", "title"):
            self.skip += 1
        if tag == "br":
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in ("head", "style", "title"):
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def unrtf_text(path):
    run = subprocess.run(["unrtf", "--html", path], capture_output=True, timeout=120)
    parser = Text()
    parser.feed(run.stdout.decode("utf-8", "replace"))
    return run.returncode, " ".join("".join(parser.parts).split()).lower()


def balanced(data):
    """Braces balance outside escapes and the document is one group."""
    depth, i, closed_at = 0, 0, None
    while i < len(data):
        c = data[i:i + 1]
        if c == b"\\":
            i += 2
            continue
        if c == b"{":
            depth += 1
        elif c == b"}":
            depth -= 1
            if depth < 0:
                return False
            if depth == 0:
                closed_at = i
        i += 1
    return depth == 0 and closed_at == len(data) - 1


def table_entries(data):
    """Numbers of the font and colour entries, and the largest font and colour numbers used."""
    fonts = re.search(rb"\{\\fonttbl\r\n((?:\{\\f\d+[^}]*\}\r\n)*)\}\r\n", data)
    colours = re.search(rb"\{\\colortbl;((?:\\red\d+\\green\d+\\blue\d+;)*)\}\r\n", data)
    font_count = len(re.findall(rb"\{\\f\d+", fonts.group(1))) if fonts else 0
    colour_count = colours.group(1).count(b";") if colours else 0
    used_fonts = [int(n) for n in re.findall(rb"\\f(\d+)", data)]
    used_colours = [int(n) for n in re.findall(rb"\\(?:cf|brdrcf)(\d+)", data)]
    return font_count, colour_count, max(used_fonts, default=0), max(used_colours, default=0)


def run_probe(entry, out, fmt):
    return subprocess.run([PROBE, "--report", ",".join(KEYS), "--format", fmt, "--out", out, "--now",
                           "2024-05-01T10:20:30", entry], capture_output=True, env=ENV)


with tempfile.TemporaryDirectory() as scratch:
    for name, entry in INPUTS.items():
        entry = os.path.join(FIXTURES, entry)
        out = os.path.join(scratch, name)
        run = run_probe(entry, out, "rtf")
        document = json.loads(run.stdout.decode("utf-8")) if run.stdout else None
        if not check(run.returncode == 0 and document, f"{name}: exits {run.returncode}: {run.stderr!r}"):
            continue
        listed = document.get("reports", [])
        check([r["key"] for r in listed] == KEYS, f"{name}: reports listed {listed}")
        plain = os.path.join(scratch, name + "-text")
        check(run_probe(entry, plain, "text").returncode == 0, f"{name}: the text reports fail")
        for report in listed:
            key = report["key"]
            path = os.path.join(out, key + ".rtf")
            check(report["path"] == path and report["format"] == "rtf" and report["error"] == "", f"{name}: {report}")
            with open(path, "rb") as f:
                data = f.read()
            check(report["bytes"] == len(data), f"{name}/{key}: {report['bytes']} bytes listed, {len(data)} written")
            check(data.startswith(b"{\\rtf1\\ansi\\ansicpg1252\\deff1\\deflang1033\r\n"), f"{name}/{key}: starts {data[:50]!r}")
            check(b"{\\creatim \\yr2024\\mo5\\dy1\\hr10\\min20\\sec30}" in data, f"{name}/{key}: no fixed creation time")
            check(balanced(data), f"{name}/{key}: braces do not balance")
            fonts, colours, font_used, colour_used = table_entries(data)
            check(2 <= fonts <= 100 and 2 <= colours <= 100 and font_used <= fonts and colour_used <= colours,
                  f"{name}/{key}: {fonts} fonts, {colours} colours, font {font_used} and colour {colour_used} used")
            status, reading = unrtf_text(path)
            if not check(status == 0 and reading, f"{name}/{key}: unrtf exits {status}"):
                continue
            with open(os.path.join(plain, key + ".txt"), "rb") as f:
                lines = f.read().decode("utf-8").split("\n")
            texts = [" ".join(line.split()).lower() for line in lines]
            texts = [t for t in texts if t and not re.fullmatch(r"[_~]+", t)]
            check(len(texts) > 3, f"{name}/{key}: only {len(texts)} text lines")
            # unrtf skips text bytes beyond ASCII (characters of the code page the RTF holds as
            # they are, as Word writes them): compare without them, and find them in the file.
            missing = [t for t in texts if " ".join("".join(c for c in t if ord(c) < 128).split()) not in reading]
            check(not missing, f"{name}/{key}: unrtf lacks {missing[:5]}")
            decoded = data.decode("cp1252").lower()
            raw = [t for t in (" ".join(line.split()) for line in lines) if any(ord(c) > 127 for c in t)]
            missing = [t for t in raw if t.lower() not in " ".join(decoded.split())]
            check(not missing, f"{name}/{key}: the file lacks {missing[:5]}")
        # Two runs with the same clock write the same bytes.
        again = os.path.join(scratch, name + "-again")
        run = run_probe(entry, again, "rtf")
        for key in KEYS:
            first, second = os.path.join(out, key + ".rtf"), os.path.join(again, key + ".rtf")
            check(run.returncode == 0 and os.path.exists(second) and
                  open(first, "rb").read() == open(second, "rb").read(), f"{name}/{key}: a rerun differs")

check.finish()
