#!/usr/bin/python3
"""The links between module sections of the module interface and module member reports, written as
HTML pages from the command line on the shared fixture projects and read back by html5lib.

    module-links.py PROBE FIXTURES

Every link to a module section ("#INTMOD" and a module number) either finds its section in the same
page, or names a module that gets no section there: a module of the analysed source whose section
the all-scopes interface report has (left out here for its scope, or for not being exposed), or a
module known only from a library, which no report gives a section.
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
INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
KEYS = ["ModuleInterfaces1", "ModuleInterfaces2", "ModuleInterfaces3", "AllProceduresAndVariables",
        "ExternalAccess", "ExternalDataInput", "PrivateData"]
WORK = tempfile.TemporaryDirectory()
# The C locale and settings of its own, so that nothing stored elsewhere changes a report.
ENV = scriptsupport.private_environment(WORK.name)
check = scriptsupport.Checks()


def text(element):
    return " ".join("".join(element.itertext()).split())


def read(path):
    """The section anchors, the section headings and the module links of one page."""
    with open(path, "rb") as f:
        parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
        page = parser.parse(f.read())
    anchors = {e.get("id") or e.get("name") for e in page.iter() if (e.get("id") or e.get("name") or "")
               .startswith("INTMOD")}
    # A section heading names the module by its kind word and qualified name: the name is the rest.
    headings = {text(h).split(" ", 1)[-1] for h in page.iter("h2")}
    links = [(e.get("href")[1:], text(e)) for e in page.iter("a") if (e.get("href") or "").startswith("#INTMOD")]
    return anchors, headings, links


total = resolved = 0
for name, entry in INPUTS.items():
    out = os.path.join(WORK.name, name)
    run = subprocess.run([PROBE, "--report", ",".join(KEYS), "--format", "html", "--out", out, "--now",
                          "2026-01-15T10:00:00", os.path.join(FIXTURES, entry)], capture_output=True, env=ENV)
    document = json.loads(run.stdout.decode("utf-8")) if run.stdout else None
    if not check(run.returncode == 0 and document, f"{name}: exits {run.returncode}: {run.stderr!r}"):
        continue
    pages = {key: read(os.path.join(out, key + ".html")) for key in KEYS}
    source_anchors, source_names, _ = pages["ModuleInterfaces1"]
    check(source_anchors, f"{name}: the all-scopes report has no module anchors")
    for key, (anchors, _, links) in pages.items():
        check(anchors <= source_anchors, f"{name}/{key}: sections the all-scopes report lacks: "
              f"{sorted(anchors - source_anchors)}")
        for target, link_text in links:
            total += 1
            if target in anchors:
                resolved += 1
            elif target in source_anchors:
                pass  # a module of the source left out of this page
            else:
                check(link_text not in source_names,
                      f"{name}/{key}: the link to {target} ({link_text}) finds no section of its source module")
check(resolved > 0, f"no link resolved among {total}")
print(f"{total} module links, {resolved} to a section of their page")
check.finish()
