#!/usr/bin/python3
"""HTML reports from the command line on the shared fixture projects, read back by two independent
readers: html5lib (every parse error but the missing DOCTYPE fails) and Debian's chromium, whose
DOM must hold the title and every table cell the page has.

    reports-html.py PROBE FIXTURES
"""
import json
import os
import subprocess
import sys
import tempfile

import html5lib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
KEYS = ["ProblemsByLocation", "Dictionary", "MetricsP", "Summary"]
INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
ENV = dict(os.environ, LC_ALL="C")
check = scriptsupport.Checks()


def parse(data):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    document = parser.parse(data)
    errors = [e for e in parser.errors if e[1] != "expected-doctype-but-got-start-tag"]
    return document, errors


def text(element):
    return " ".join("".join(element.itertext()).split())


def contents(document):
    """The title and the texts of every table cell, in document order."""
    titles = [text(t) for t in document.iter("title")]
    cells = [text(c) for c in document.iter() if c.tag in ("td", "th")]
    return titles, cells


def chromium_dom(path, profile):
    run = subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
                          "--dump-dom", "file://" + path], capture_output=True, timeout=120)
    return run.returncode, run.stdout


with tempfile.TemporaryDirectory() as scratch:
    profile = os.path.join(scratch, "chromium-profile")
    for name, entry in INPUTS.items():
        entry = os.path.join(FIXTURES, entry)
        out = os.path.join(scratch, name)
        run = subprocess.run([PROBE, "--report", ",".join(KEYS), "--format", "html", "--out", out, "--now",
                              "2024-05-01", entry], capture_output=True, env=ENV)
        document = json.loads(run.stdout.decode("utf-8")) if run.stdout else None
        if not check(run.returncode == 0 and document, f"{name}: exits {run.returncode}: {run.stderr!r}"):
            continue
        listed = document.get("reports", [])
        check([r["key"] for r in listed] == KEYS, f"{name}: reports listed {listed}")
        for report in listed:
            key = report["key"]
            path = os.path.join(out, key + ".html")
            check(report["path"] == path and report["format"] == "html" and report["error"] == "", f"{name}: {report}")
            with open(path, "rb") as f:
                data = f.read()
            check(report["bytes"] == len(data), f"{name}/{key}: {report['bytes']} bytes listed, {len(data)} written")
            check(data.startswith(b"\xef\xbb\xbf<HTML>\r\n<HEAD>\r\n<META CHARSET=\"UTF-8\"/>\r\n"),
                  f"{name}/{key}: starts {data[:60]!r}")
            page, errors = parse(data)
            check(not errors, f"{name}/{key}: html5lib errors {errors[:5]}")
            titles, cells = contents(page)
            check(len(titles) == 1 and titles[0], f"{name}/{key}: titles {titles}")
            check(len(cells) > 2, f"{name}/{key}: only {len(cells)} cells")
            status, dom = chromium_dom(path, profile)
            if not check(status == 0 and dom, f"{name}/{key}: chromium exits {status}"):
                continue
            rendered, _ = parse(dom)
            shown_titles, shown_cells = contents(rendered)
            check(shown_titles == titles, f"{name}/{key}: chromium shows the titles {shown_titles}, not {titles}")
            check(shown_cells == cells, f"{name}/{key}: chromium's cells differ: "
                  f"{[c for c in cells if c not in shown_cells][:5]}")
            h1 = [text(h) for h in rendered.iter("h1")]
            check(len(h1) == 1 and h1[0].startswith(titles[0]), f"{name}/{key}: headings {h1}")
        # Two runs with the same clock write the same bytes.
        again = os.path.join(scratch, name + "-again")
        run = subprocess.run([PROBE, "--report", ",".join(KEYS), "--format", "html", "--out", again, "--now",
                              "2024-05-01", entry], capture_output=True, env=ENV)
        for key in KEYS:
            first, second = os.path.join(out, key + ".html"), os.path.join(again, key + ".html")
            check(run.returncode == 0 and os.path.exists(second) and
                  open(first, "rb").read() == open(second, "rb").read(), f"{name}/{key}: a rerun differs")

check.finish()
