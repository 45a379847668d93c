#!/usr/bin/env python3
"""Runs the analysis probe over every fixture project of the source tree and keeps each document
with its seconds masked, so that a restructuring can show that it changed nothing:

    compare-probe-documents.py PROBE SOURCE_DIR OUT_DIR [FILTER]   write the documents
    compare-probe-documents.py --diff BEFORE_DIR AFTER_DIR         compare two such folders

A fixture project is every .vbp, .vbg, .sln, .vbproj and .mak file in a fixtures folder or in
samples/. The probe runs with --metrics, so the metrics take part in the comparison, and with
settings of its own, so that what a user stored does not. FILTER names the problem filter (the
default filter shows only some rules; "<Strict - Show all problems>" shows them all)."""
import difflib
import os
import re
import subprocess
import sys
import tempfile

EXTENSIONS = (".vbp", ".vbg", ".sln", ".vbproj", ".mak")
SECONDS = re.compile(r'"seconds": \{[^}]*\}')


def inputs(source):
    found = []
    for folder, dirs, files in os.walk(source):
        rel = os.path.relpath(folder, source)
        top = rel.split(os.sep)[0]
        if top in ("build", ".git"):
            dirs[:] = []
            continue
        if "fixtures" not in rel.split(os.sep) and top != "samples":
            continue
        for name in files:
            if name.lower().endswith(EXTENSIONS):
                found.append(os.path.join(rel, name))
    return sorted(found)


def write(probe, source, out, problemFilter=None):
    os.makedirs(out, exist_ok=True)
    # Stored settings (the current filter above all) change the document: every run starts from
    # none, whatever the user of the machine has stored.
    with tempfile.TemporaryDirectory(prefix="compare-probe-") as settings:
        env = dict(os.environ, XDG_CONFIG_HOME=settings, HOME=settings)
        for rel in inputs(source):
            command = [probe, "--metrics"] + (["--filter", problemFilter] if problemFilter else [])
            run = subprocess.run(command + [os.path.join(source, rel)], capture_output=True, timeout=600,
                                 env=env)
            text = run.stdout.decode("utf-8", "replace").replace(source, "<source>")
            text = SECONDS.sub('"seconds": {}', text)
            name = rel.replace(os.sep, "__")
            with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
                f.write(text)
                f.write("\n# exit %d\n" % run.returncode)
    return 0


def diff(before, after):
    names = sorted(set(os.listdir(before)) | set(os.listdir(after)))
    differing = 0
    for name in names:
        a = os.path.join(before, name)
        b = os.path.join(after, name)
        if not os.path.exists(a) or not os.path.exists(b):
            print("only in one folder:", name)
            differing += 1
            continue
        left = open(a, encoding="utf-8").read().splitlines()
        right = open(b, encoding="utf-8").read().splitlines()
        if left != right:
            differing += 1
            print("".join(list(difflib.unified_diff(left, right, a, b, lineterm="\n", n=1))[:40]))
    print("%d documents, %d differ" % (len(names), differing))
    return 1 if differing else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--diff":
        sys.exit(diff(sys.argv[2], sys.argv[3]))
    if len(sys.argv) in (4, 5) and not sys.argv[1].startswith("--"):
        sys.exit(write(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3],
                       sys.argv[4] if len(sys.argv) == 5 else None))
    print(__doc__)
    sys.exit(2)
