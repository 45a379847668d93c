#!/usr/bin/python3
"""The report section of a project web site from the command line ("Create reports"): the Inventory
and Ledger sites hold exactly the committed lists of page files, every page parses with html5lib
and every link of every page resolves; the groups of the Reports page follow the analysis (one
project, no controls, phase 1 only, classic and .NET together); the MHT archive parses with
python3's email package and holds the same parts as the site; the help project files are written.

    documentation-reports.py PROBE FIXTURES [--regenerate]
"""
import email
import email.policy
import json
import os
import re
import shutil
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

NOW = "2026-01-15T10:00:00"
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
ROOT = fixture_tree.copy(FIXTURES, os.path.join(WORK.name, "fixtures"))
check = scriptsupport.Checks()


def site(entry, fmt="site", *extra):
    out = os.path.join(WORK.name, "out-%d" % len(os.listdir(WORK.name)))
    run = subprocess.run([PROBE, "--document", "source", "--format", fmt, "--document-reports", "--out", out,
                          "--now", NOW, *extra, entry], capture_output=True, env=ENV, timeout=900)
    result = json.loads(run.stdout) if run.stdout else {}
    check(run.returncode == 0, f"{entry} {fmt} {extra}: exits {run.returncode}: {run.stderr[-400:]!r} "
                               f"{[r['error'] for r in result.get('reports', [])]}")
    return result.get("document", {}).get("file", "")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def reports_page(folder):
    """The Reports page as ("## heading" | page key) lines."""
    text = read(os.path.join(folder, "Reports.html")).decode("utf-8-sig")
    return [("## " + m.group(1)) if m.group(1) else m.group(2)
            for m in re.finditer(r'<H3>(.*?)</H3>|HREF="([^"#]+)\.html" TARGET="main"', text)]


def group(lines, heading):
    if "## " + heading not in lines:
        return None
    rest = lines[lines.index("## " + heading) + 1:]
    return [line for line in rest[:next((i for i, l in enumerate(rest) if l.startswith("## ")), len(rest))]]


def parse_and_links(folder, name):
    files = set(os.listdir(folder))
    pages = sorted(f for f in files if f.endswith(".html"))
    ids = {}
    hrefs = {}
    for page in pages:
        data = read(os.path.join(folder, page))
        parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False,
                                     strict=False)
        try:
            tree = parser.parse(data)
        except Exception as e:  # noqa: BLE001
            check(False, f"{name}/{page}: {e}")
            continue
        ids[page] = {e.get("id") for e in tree.iter() if e.get("id")} | \
                    {e.get("name") for e in tree.iter() if e.get("name")}
        hrefs[page] = [e.get("href") or e.get("src") for e in tree.iter() if e.get("href") or e.get("src")]
    for page, links in hrefs.items():
        for link in links:
            if re.match(r"^[a-z]+:", link, re.I):
                continue
            target, _, anchor = link.partition("#")
            target = target or page
            if target not in files:
                check(False, f"{name}/{page}: link to missing {link}")
            elif anchor:
                check(anchor in ids.get(target, set()), f"{name}/{page}: no anchor {link}")
    return pages


REPORT_PAGES = {}
for name, relative in {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}.items():
    folder = site(os.path.join(ROOT, relative))
    if not check(os.path.isdir(folder), f"{name}: no site"):
        continue
    pages = parse_and_links(folder, name)
    listed = sorted(f for f in os.listdir(folder))
    expected_file = os.path.join(FIXTURES, "expected", name, "ReportSite.txt")
    if REGENERATE:
        with open(expected_file, "w", newline="\n") as f:
            f.write("\n".join(listed) + "\n")
    with open(expected_file) as f:
        check(f.read().split() == listed, f"{name}: the site's files differ from {expected_file}: {listed}")
    for help_file in ("Report.hhp", "Report.hhk"):
        check(help_file in listed, f"{name}: no {help_file}")
    lines = reports_page(folder)
    REPORT_PAGES[name] = lines
    check(all(line.startswith("## ") or line + ".html" in pages for line in lines), f"{name}: {lines}")

    # The archive: the same pages as parts, the frameset as "index.html" and no second copy of it.
    archive = site(os.path.join(ROOT, relative), "mht")
    if check(os.path.isfile(archive), f"{name}: no archive {archive}"):
        # The default policy reads the UTF-8 page names of the parts' locations as text.
        message = email.message_from_bytes(read(archive), policy=email.policy.default)
        parts = {os.path.basename(p.get("Content-Location", "")) for p in message.walk() if not p.is_multipart()}
        # The part the document's start opens gets nothing before the frameset and the topics: it
        # is no part of the archive (it was an empty "report.html").
        check("report.html" not in parts, f"{name}: an empty report.html part")
        html_parts = sorted(p for p in parts if p.endswith(".html"))
        check(html_parts == sorted(p for p in pages if p != "00index.html"),
              f"{name}: the archive's parts {html_parts} against the site's {pages}")

inventory, ledger = REPORT_PAGES.get("Inventory", []), REPORT_PAGES.get("Ledger", [])
# A classic group of two projects with forms: the compatibility report, "Files and projects".
check(group(inventory, "Metrics and compatibility") == ["Compatibility", "MetricsP", "MetricsM"], inventory)
check("FilesAndDazavazs" in group(inventory, "Lists") and "Namespaces" not in inventory, inventory)
check(group(inventory, "Forms and controls") == ["Forms", "Menu", "Ctrl", "Hotkey"], inventory)
# .NET only: metrics without compatibility, namespaces listed.
check(group(ledger, "Metrics") == ["MetricsP", "MetricsM"] and "Compatibility" not in ledger, ledger)
check("Namespaces" in (group(ledger, "Lists") or []), ledger)
MEMBER_KEYS = ["AllProceduresAndVariables", "DataInput", "DataOutput", "ExternalAccess", "ExternalDataInput",
               "ExternalDataOutput", "ModuleData", "PrivateData", "DataReadAccess", "DataWriteAccess", "Properties",
               "Procedures", "Methods", "Events", "Constructors", "ConstructorsAndFinalizers",
               "ProceduresWithOutParameters"]
for name, lines in REPORT_PAGES.items():
    members = group(lines, "Module members") or []
    check(members == [k for k in MEMBER_KEYS if k in members] and len(members) > 0, f"{name}: members {members}")

# One classic project without controls: no "Files and projects", no forms group.
toolbox = site(os.path.join(ROOT, "Toolbox/Toolbox.vbp"))
if check(os.path.isdir(toolbox), "Toolbox: no site"):
    lines = reports_page(toolbox)
    check("FilesAndDazavazs" not in lines and "## Forms and controls" not in lines and "Namespaces" not in lines,
          f"Toolbox: {lines}")
    check("## Metrics and compatibility" in lines, f"Toolbox: {lines}")

# Phase 1 only: no reference or problem groups, the summary alone, no metrics.
early = site(os.path.join(ROOT, "Inventory/Inventory.vbg"), "site", "--phase1")
if check(os.path.isdir(early), "phase 1: no site"):
    lines = reports_page(early)
    for heading in ("Reference reports", "Problem reports", "Metrics", "Metrics and compatibility"):
        check("## " + heading not in lines, f"phase 1: {heading} in {lines}")
    check(group(lines, "Summaries") == ["Summary"], f"phase 1: {lines}")
    check(group(lines, "String literals") == ["StringLiteralList"], f"phase 1: {lines}")
    members = group(lines, "Module members") or []
    check(members and not {"DataInput", "DataOutput", "ExternalDataInput", "ExternalDataOutput",
                           "ProceduresWithOutParameters"} & set(members), f"phase 1: members {members}")

# Classic and .NET projects in one analysis: "Metrics" without the compatibility report.
mixed = os.path.join(WORK.name, "mixed")
os.makedirs(mixed)
for project in ("Inventory", "Ledger"):
    shutil.copytree(os.path.join(ROOT, project), os.path.join(mixed, project))
both = site(mixed)
if check(os.path.isdir(both), "mixed: no site"):
    lines = reports_page(both)
    check(group(lines, "Metrics") == ["MetricsP", "MetricsM"] and "Compatibility" not in lines, f"mixed: {lines}")

check.finish()
