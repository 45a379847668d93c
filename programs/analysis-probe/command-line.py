#!/usr/bin/env python3
"""The probe's command line and the errors of its documents, through the probe.

Usage: command-line.py PROBE FIXTURES DOCS
  FIXTURES  testsupport/fixtures (the Ledger solution references framework assemblies, which no
            folder of the test environment holds)
  DOCS      docs/probe.md, whose switch list is the text --help prints

A wrong command line exits 2 with its reason and the usage on standard error and analyses nothing;
--help prints the switch list of docs/probe.md; --summary keeps the errors and lists the notes
apart, and each is written to standard error too; an input with nothing to analyse fails."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

probe, fixtures, docs = sys.argv[1:4]
sample = os.path.join(fixtures, "Inventory", "Inventory.vbg")
failures = []


def run(*args):
    return subprocess.run([probe, *args], capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8", CODROVAN_ASSEMBLY_FOLDERS=""))


WRONG = [
    (["--runs", "abc", sample], "--runs takes a whole number from 1, not abc"),
    (["--runs", "0", sample], "--runs takes a whole number from 1, not 0"),
    ([sample, "--runs"], "--runs needs a value"),
    (["--phase1-workers", "4x", sample], "--phase1-workers takes 1 to 64, not 4x"),
    (["--levels", "7", sample], "--levels takes 1 to 6, not 7"),
    (["--columns", "two", sample], "--columns takes 1 to 4, not two"),
    (["--view-phase", "-1", sample], "--view-phase takes 0, 1 or 2, not -1"),
    ([sample, "--find", "1"], "--find needs two values"),
    (["--sud-expose", "maybe", sample], "--sud-expose takes yes or no, not maybe"),
    (["--summry", sample], "unknown switch --summry"),
    ([], "no FILE-OR-FOLDER to analyse"),
]
for args, reason in WRONG:
    result = run(*args)
    if result.returncode != 2 or result.stdout:
        failures.append(f"{args}: exit {result.returncode}, output {result.stdout[:200]!r}")
    if f"analysis-probe: {reason}\n" not in result.stderr or "usage: analysis-probe" not in result.stderr:
        failures.append(f"{args}: standard error {result.stderr!r}")

# --help: the text of docs/probe.md's first block, every switch the probe takes in it.
with open(docs, encoding="utf-8") as f:
    block = re.search(r"```text\n(.*?)```", f.read(), re.S)
shown = run("--help")
if shown.returncode != 0 or block is None or shown.stdout != block.group(1):
    failures.append(f"--help (exit {shown.returncode}) differs from docs/probe.md")
with open(__file__.replace("command-line.py", "main.cpp"), encoding="utf-8") as f:
    source = f.read()
switches = set(re.findall(r'strcmp\(argv\[i\], "(--[a-z0-9-]+)"\)', source))
missing = sorted(s for s in switches if s not in shown.stdout)
if not switches or missing:
    failures.append(f"--help lists none of {missing}")

# --summary: the counts, the errors and the notes.
# An input with nothing to analyse fails with its error: a missing file, and a solution whose
# only project is listed under the C# project type (as in a solution converted by hand).
scratch = tempfile.mkdtemp()
foreign = os.path.join(scratch, "Foreign.sln")
with open(foreign, "wb") as f:
    f.write(b"\xef\xbb\xbf\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
            b"# Visual Studio 2013\r\n"
            b'Project("{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}") = "Site", "Site\\Site.vbproj", '
            b'"{83B04441-0F79-4424-AAD0-46E0C3CDDAA1}"\r\nEndProject\r\n')
for path, reason in [("/nonexistent/Project.vbp", "File doesn't exist"),
                     (foreign, "No Visual Basic project to analyse in " + foreign)]:
    absent = run("--summary", path)
    document = json.loads(absent.stdout)
    if absent.returncode != 1 or document["error_count"] != 1 or len(document["errors"]) != 1:
        failures.append(f"{path}: exit {absent.returncode}, {document}")
    elif reason not in document["errors"][0]["text"] or document["notes"]:
        failures.append(f"{path}: errors {document}")
    if not re.search("^analysis-probe: error: " + re.escape(path) + ": .*" + re.escape(reason), absent.stderr, re.M):
        failures.append(f"{path}: standard error {absent.stderr!r}")
shutil.rmtree(scratch)

ledger = run("--summary", os.path.join(fixtures, "Ledger", "Ledger.sln"))
document = json.loads(ledger.stdout)
notes = [n["text"] for n in document["notes"]]
if ledger.returncode != 0 or document["errors"] or document["error_count"] != 0:
    failures.append(f"Ledger: exit {ledger.returncode}, errors {document['errors']}")
if len(notes) != 1 or not notes[0].startswith("Referenced .NET assemblies not found: "):
    failures.append(f"Ledger: notes {notes}")
if "analysis-probe: note: " not in ledger.stderr:
    failures.append(f"Ledger: standard error {ledger.stderr!r}")
# The whole document lists the same notes, and no error.
whole = json.loads(run(os.path.join(fixtures, "Ledger", "Ledger.sln")).stdout)
if whole["errors"] or [n["text"] for n in whole["notes"]] != notes:
    failures.append(f"Ledger's whole document: errors {whole['errors']}, notes {whole['notes']}")

for failure in failures:
    print("FAIL:", failure)
print("ok" if not failures else f"{len(failures)} wrong")
sys.exit(1 if failures else 0)
