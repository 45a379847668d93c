#!/usr/bin/python3
"""The two comment manuals from the command line on the shared fixture projects: as text equal to
the committed texts, and as web sites (with and without tags allowed in comments) whose every
page html5lib parses and whose every link resolves.

    comment-manuals.py PROBE FIXTURES [--regenerate]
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

INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
MANUALS = {"comments": "CommentManual.txt", "plaincomments": "PlainCommentManual.txt"}
NOW = "2026-01-15T10:00:00"
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
ROOT = fixture_tree.copy(FIXTURES, os.path.join(WORK.name, "fixtures"))
check = scriptsupport.Checks()


def document(kind, entry, fmt, *extra):
    out = os.path.join(WORK.name, "out-%d" % len(os.listdir(WORK.name)))
    run = subprocess.run([PROBE, "--document", kind, "--format", fmt, "--out", out, "--now", NOW, *extra, entry],
                         capture_output=True, env=ENV, timeout=600)
    result = json.loads(run.stdout) if run.stdout else {}
    check(run.returncode == 0, f"{kind} {entry} {fmt}: exits {run.returncode}: {run.stderr[-400:]!r} "
                               f"{[r['error'] for r in result.get('reports', [])]}")
    return result.get("document", {}).get("file", "")


def check_site(folder, what):
    files = set(os.listdir(folder))
    ids, links = {}, {}
    for page in sorted(f for f in files if f.endswith(".html")):
        with open(os.path.join(folder, page), "rb") as f:
            data = f.read()
        parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False,
                                     strict=False)
        try:
            tree = parser.parse(data)
        except Exception as e:  # noqa: BLE001
            check(False, f"{what}/{page}: {e}")
            continue
        ids[page] = {e.get(a) for e in tree.iter() for a in ("id", "name") if e.get(a)}
        links[page] = [e.get("href") or e.get("src") for e in tree.iter() if e.get("href") or e.get("src")]
        # No script reaches a page from the comments.
        check(tree.find(".//script") is None, f"{what}/{page}: a script element")
    for page, hrefs in links.items():
        for link in hrefs:
            if re.match(r"^[a-z]+:", link, re.I):
                continue
            target, _, anchor = link.partition("#")
            target = target or page
            if check(target in files, f"{what}/{page}: link to missing {link}") and anchor:
                check(anchor in ids.get(target, set()), f"{what}/{page}: no anchor {link}")


for name, relative in INPUTS.items():
    entry = os.path.join(ROOT, relative)
    for kind, text_name in MANUALS.items():
        path = document(kind, entry, "text")
        expected = os.path.join(FIXTURES, "expected", name, text_name)
        if not check(os.path.isfile(path), f"{name} {kind}: no text"):
            continue
        with open(path, "rb") as f:
            written = f.read()
        if REGENERATE:
            with open(expected, "wb") as f:
                f.write(written)
        with open(expected, "rb") as f:
            check(f.read() == written, f"{name} {kind}: the text differs from {expected}")
        for extra in ((), ("--html-comments",)):
            folder = document(kind, entry, "site", *extra)
            if check(os.path.isdir(folder), f"{name} {kind} {extra}: no site"):
                check_site(folder, f"{name} {kind} {' '.join(extra)}")

check.finish()
