#!/usr/bin/python3
"""The need report from the command line on a project made for it, one selection a case, compared with
the committed texts: variables read and written by two procedures, a chain of constants, an enum
member whose value names a constant, a record field, recursion, a form that holds a user control, a
late-bound use, a standard module and a class named as such, and a procedure that needs nothing.
The call trees (with their links as HTML pages) of the same project, and the refusals of a selection that names nothing.

    needs.py PROBE FIXTURE [--regenerate]

FIXTURE is reports/calltrees/tests/fixtures/Needs; its expected/ folder holds NAME.txt per case.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURE = sys.argv[1], sys.argv[2]
REGENERATE = "--regenerate" in sys.argv[3:]
NOW = "2026-01-15T10:00:00"
CASES = {
    "ReadWrite": ("Need", ["modUse.Writer", "modUse.Reader"]),
    "Recursion": ("Need", ["modLib.Recurse"]),
    "Form": ("Need", ["frmMain.frm"]),
    "LateBound": ("Need", ["modUse.Late"]),
    "ByName": ("Need", ["modUse.ByName"]),
    "Nothing": ("Need", ["modLib.Nothing1"]),
    "Declarations": ("Need", ["modUse.Reader", "modLib.(declarations)"]),
    "ModuleTree": ("CallTreeModule", ["modLib"]),
    "ProcedureTree": ("CallTreeProcedure", ["modLib.Recurse"]),
}
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
failures = []


def probe(*args):
    run = subprocess.run([PROBE, *args], capture_output=True, env=ENV)
    document = json.loads(run.stdout.decode("utf-8")) if run.stdout else None
    return run.returncode, document, run.stderr.decode("utf-8", "replace")


project = os.path.join(FIXTURE, "Needs.vbp")
for case, (key, items) in CASES.items():
    out = os.path.join(WORK.name, case)
    selects = [a for item in items for a in ("--select", item)]
    status, document, err = probe("--report", key, *selects, "--format", "text", "--out", out, "--now", NOW, project)
    if status != 0 or not document or document["reports"][0]["error"]:
        failures.append(f"{case}: exits {status}: {err} {document and document.get('reports')}")
        continue
    with open(os.path.join(out, key + ".txt"), "rb") as f:
        data = f.read()
    expected = os.path.join(FIXTURE, "expected", case + ".txt")
    if REGENERATE:
        os.makedirs(os.path.dirname(expected), exist_ok=True)
        with open(expected, "wb") as f:
            f.write(data)
    elif not os.path.exists(expected) or open(expected, "rb").read() != data:
        failures.append(f"{case}: differs from {expected}")

# The call trees as HTML: every link to a procedure's tree finds its anchor in the same page.
import html5lib  # noqa: E402

for key, items in (("CallTreeAll", []), ("CallTreeModule", ["modChain"])):
    out = os.path.join(WORK.name, "html-" + key)
    selects = [a for item in items for a in ("--select", item)]
    status, document, err = probe("--report", key, *selects, "--format", "html", "--out", out, "--now", NOW, project)
    if status != 0:
        failures.append(f"{key} as HTML: exits {status}: {err}")
        continue
    with open(os.path.join(out, key + ".html"), "rb") as f:
        page = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    anchors = {e.get("id") or e.get("name") for e in page.iter() if e.get("id") or e.get("name")}
    links = [e.get("href")[1:] for e in page.iter("a") if (e.get("href") or "").startswith("#P")]
    if not links or any(link not in anchors for link in links):
        failures.append(f"{key} as HTML: links {links}, anchors {sorted(a for a in anchors if a.startswith('P'))}")
    text = " ".join(page.find("body").itertext())
    if "Tip: Getting this report" in text:
        failures.append(f"{key} as HTML: the tip for outputs without links")

# A name that is no file, module or procedure of the analysis is the report's error.
status, document, err = probe("--report", "Need", "--select", "modLib.Missing", "--format", "text", "--out",
                              os.path.join(WORK.name, "missing"), project)
if status != 1 or not document or "modLib.Missing" not in document["reports"][0]["error"]:
    failures.append(f"missing item: exits {status}: {document and document.get('reports')} {err}")

for failure in failures:
    print(failure)
print(f"{len(CASES) + 3 - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
