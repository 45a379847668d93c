#!/usr/bin/python3
"""The Find window's list through the probe: a name search and a code search on the Finder project.

    find.py PROBE PROJECT
"""
import json
import subprocess
import sys

probe, project = sys.argv[1:3]


def find(kind, text):
    result = subprocess.run([probe, "--summary", "--find", str(kind), text, project], capture_output=True,
                            check=False)
    if result.returncode != 0:
        sys.exit(f"the probe failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    return json.loads(result.stdout)["find"]


failures = []
cases = [
    (0, "*form", [{"location": "Finder 19", "result": "Form_Load", "line": 19},
                  {"location": "Finder 27", "result": "FormatX", "line": 27},
                  {"location": "Finder 36", "result": "MyForm", "line": 36}]),
    (4, "quokka", [{"location": "Finder.FormatX 28", "result": "Dim \u00abquokka\u00bb As Long", "line": 28},
                   {"location": "Finder.FormatX 31", "result": "total = 1 + \u00abquokka\u00bb + 2", "line": 31}]),
    (6, "nowhere", [{"location": "Not found", "result": "", "line": 0}]),
]
for kind, text, expected in cases:
    got = find(kind, text)
    if got != expected:
        failures.append(f"--find {kind} {text}: {json.dumps(got, ensure_ascii=False)}")
bad = subprocess.run([probe, "--find", "9", "x", project], capture_output=True, check=False)
if bad.returncode != 2:
    failures.append(f"--find 9 exits {bad.returncode}, not 2")
if failures:
    sys.exit("\n".join(failures))
