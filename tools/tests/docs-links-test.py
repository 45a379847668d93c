#!/usr/bin/env python3
"""The README's and docs/'s links resolve, and every page of docs/ is linked from the README.

Usage: docs-links-test.py ROOT"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1])
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
failures = []
pages = [os.path.join(root, "README.md")] + sorted(
    os.path.join(root, "docs", name) for name in os.listdir(os.path.join(root, "docs")) if name.endswith(".md"))
linked = set()
for page in pages:
    with open(page, encoding="utf-8") as f:
        text = f.read()
    for target in LINK.findall(text):
        if re.match(r"^(https?|mailto):", target):
            continue
        path = os.path.normpath(os.path.join(os.path.dirname(page), target.split("#")[0]))
        if page.endswith("README.md"):
            linked.add(path)
        if not os.path.isfile(path):
            failures.append(f"{os.path.relpath(page, root)}: {target} does not exist")
for page in pages[1:]:
    if page not in linked:
        failures.append(f"{os.path.relpath(page, root)} is not linked from the README")
picture = os.path.join(root, "docs", "main-window.png")
if picture not in linked:
    failures.append("the README shows no picture of the main window")
for failure in failures:
    print("FAIL:", failure)
print("ok" if not failures else f"{len(failures)} wrong")
sys.exit(1 if failures else 0)
