#!/usr/bin/python3
"""The project tree through the probe: --tree 1 of the Inventory group prints the lines of the fully
expanded tree, the same lines as the tree's copy text that the tree tests keep; a style other than
0, 1 or 2 exits 2 before anything is analysed.

    tree.py PROBE SOURCE-ROOT"""
import json
import subprocess
import sys

probe, root = sys.argv[1:3]
group = f"{root}/testsupport/fixtures/Inventory/Inventory.vbg"
result = subprocess.run([probe, "--summary", "--tree", "1", group], capture_output=True, check=False)
if result.returncode != 0:
    sys.exit(f"the probe failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
lines = json.loads(result.stdout)["tree"]
with open(f"{root}/windows/trees/tests/fixtures/expected/inventory-group-style1.txt", encoding="utf-8") as f:
    expected = f.read().split("\n")[:-1]
if lines != expected:
    for number, (got, want) in enumerate(zip(lines, expected), 1):
        if got != want:
            sys.exit(f"line {number}: {got!r}, expected {want!r}")
    sys.exit(f"{len(lines)} lines, expected {len(expected)}")
wrong = subprocess.run([probe, "--tree", "3", group], capture_output=True, check=False)
if wrong.returncode != 2 or b"--tree takes 0, 1 or 2" not in wrong.stderr:
    sys.exit(f"--tree 3 gave {wrong.returncode}: {wrong.stderr.decode(errors='replace')}")
print(f"{len(lines)} lines")
