#!/usr/bin/python3
"""The internal links of PDF reports from the command line on the shared fixture projects, read by
qpdf --json: a link whose anchor the writer found points at its place ("/XYZ null y 0"), one whose
anchor is missing at the top of page 1 ("/XYZ null 0 0"). The same report as an HTML page, read by
html5lib, gives the links and the anchors by name: the PDF file has as many internal links as the
page, and as many that find no anchor.

    reports-pdf-links.py PROBE FIXTURES GROUP [NAME=PROJECT]...

GROUP "files": every "F" (file) and "P" (procedure) link of the "Files" report resolves.
GROUP "modules": every "INTMOD" link of the module reports resolves or names a module the page
gives no section (module-links.py checks those names on the HTML pages).
GROUP "calltrees": every link of the call-tree, file dependency and references reports resolves,
also in the reports about one picked module or procedure and the need report; the projects given
as NAME=PROJECT (whose trees are deep enough to be cut with links) join the shared fixtures.
"""
import json
import os
import subprocess
import sys
import tempfile

import html5lib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES, GROUP = sys.argv[1], sys.argv[2], sys.argv[3]
INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
INPUTS.update(a.split("=", 1) for a in sys.argv[4:])
GROUPS = {
    "files": (["Files"], ("F", "P"), True),
    "modules": (["ModuleInterfaces1", "ModuleInterfaces2", "ModuleInterfaces3", "AllProceduresAndVariables",
                 "ExternalAccess", "ExternalDataInput", "PrivateData"], ("INTMOD",), False),
    "calltrees": (["CallTreeAll", "FileDependencyTree", "FDA", "Xref", "XrefProc", "XrefVar", "XrefConst"],
                  ("P", "F"), True),
}
KEYS, PREFIXES, ALL_RESOLVE = GROUPS[GROUP]
# The reports about picked items, each run on its own: input, key, item.
SELECTED = {"calltrees": [("Inventory", "CallTreeModule", "Stock.frmMain"),
                          ("Inventory", "CallTreeProcedure", "Stock.frmMain.cmdAction_Click"),
                          ("Inventory", "Need", "Stock.frmMain.cmdAction_Click"),
                          ("Needs", "CallTreeModule", "modChain"), ("Needs", "CallTreeModule", "modLib"),
                          ("Needs", "CallTreeProcedure", "modLib.Recurse"), ("Needs", "Need", "modUse.Reader")]}.get(GROUP, [])
SELECTED = [s for s in SELECTED if s[0] in INPUTS]
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
check = scriptsupport.Checks()


def pdf_links(path):
    """(resolved, unresolved) internal links of the file."""
    run = subprocess.run(["qpdf", "--json", path], capture_output=True)
    document = json.loads(run.stdout)
    objects = document["qpdf"][1]
    resolved = unresolved = 0
    for page in document["pages"]:
        value = objects["obj:" + page["object"]]["value"]
        annotations = value.get("/Annots", [])
        if isinstance(annotations, str):
            annotations = objects["obj:" + annotations]["value"]
        for annotation in annotations:
            if isinstance(annotation, str):
                annotation = objects["obj:" + annotation]["value"]
            dest = annotation.get("/Dest")
            if annotation.get("/Subtype") != "/Link" or dest is None:
                continue
            if dest[1:] == ["/XYZ", None, 0, 0]:
                unresolved += 1
            else:
                resolved += 1
    return resolved, unresolved


def html_links(path):
    """(resolved, unresolved, of the prefixes) internal links of the page, by their anchors."""
    with open(path, "rb") as f:
        parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
        page = parser.parse(f.read())
    anchors = {(e.get("id") or e.get("name")).lower() for e in page.iter() if e.get("id") or e.get("name")}
    links = [e.get("href")[1:] for e in page.iter("a") if (e.get("href") or "").startswith("#")]
    resolved = sum(1 for t in links if t.lower() in anchors)
    ours = [t for t in links if t.startswith(PREFIXES)]
    return resolved, len(links) - resolved, len(ours)


def run_probe(entry, out, fmt, keys, select):
    chosen = [a for item in select for a in ("--select", item)]
    return subprocess.run([PROBE, "--report", ",".join(keys), "--format", fmt, "--out", out, "--now",
                           "2026-01-15T10:00:00", *chosen, entry], capture_output=True, env=ENV, timeout=600)


seen = 0
RUNS = [(name, entry, KEYS, []) for name, entry in INPUTS.items()]
RUNS += [(name, INPUTS[name], [key], [item]) for name, key, item in SELECTED]
for number, (name, entry, keys, select) in enumerate(RUNS):
    entry = os.path.join(FIXTURES, entry)
    pdf, html = (os.path.join(WORK.name, f"{name}-{number}-{fmt}") for fmt in ("pdf", "html"))
    runs = [run_probe(entry, pdf, "pdf", keys, select), run_probe(entry, html, "html", keys, select)]
    if not check(all(r.returncode == 0 for r in runs), f"{name}: exits {[r.returncode for r in runs]}"):
        continue
    for key in keys:
        path = os.path.join(pdf, key + ".pdf")
        qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        check(qpdf.returncode == 0, f"{name}/{key}: qpdf --check: {qpdf.stdout}")
        resolved, unresolved = pdf_links(path)
        html_resolved, html_unresolved, ours = html_links(os.path.join(html, key + ".html"))
        seen += ours
        check((resolved, unresolved) == (html_resolved, html_unresolved),
              f"{name}/{key}: PDF links {resolved} resolved, {unresolved} not; HTML {html_resolved}, {html_unresolved}")
        if ALL_RESOLVE:
            check(unresolved == 0, f"{name}/{key}: {unresolved} links find no anchor")
check(seen > 0, f"no {'/'.join(PREFIXES)} links at all")
print(f"{seen} {'/'.join(PREFIXES)} links")
WORK.cleanup()
check.finish()
