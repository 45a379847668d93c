#!/usr/bin/python3
"""The code view of files of the shared fixture projects through the probe (--view), one row per case.

    code-views.py PROBE FIXTURES

Each case names an input (the shared Inventory and Ledger projects, and the Toolbox project of
libraries), the file (with "#module" or "!procedure"), the analysis phase the view
sees (None: as the analysis left it), the kind of view, the beginning of its text and whether it
holds links."""
import json
import re
import subprocess
import sys

probe, fixtures = sys.argv[1:3]
inventory = f"{fixtures}/Inventory/Inventory.vbg"
ledger = f"{fixtures}/Ledger/Ledger.sln"
toolbox = f"{fixtures}/Toolbox/Toolbox.vbp"

CASES = [
    (inventory, "modStock.bas", None, "hypertext", r'Attribute VB_Name = "modStock"\r\n', True),
    (inventory, "modStock.bas!TotalValue", None, "hypertext", r'Attribute VB_Name', True),
    (inventory, "modStock.bas", "0", "message", r"modStock\.bas: Analysis phase 1/2 not completed$", False),
    (inventory, "frmItem.frx", None, "message", r".+ \(double-click the file to view its contents\)$", False),
    (inventory, "Inventory.vbg", None, "ini", r"VBGROUP 5\.0\r\n", True),
    (ledger, "Ledger.sln", None, "sln", r"\r\nMicrosoft Visual Studio Solution File", True),
    (ledger, "MainForm.resx", None, "tagged", r"<\?xml", True),
    (inventory, "Stock.vbw", None, "ini", r"frmMain = 44, 44, 644, 476, Z", True),
    (inventory, "Logo.bmp", None, "message", r".+ \(double-click the file to view the picture\)$", False),
    (inventory, "modArchive.bas", None, "message", r"File not found - .*/Stock/modArchive\.bas$", False),
    (toolbox, "Gauges.tlb", None, "pseudo", r"' File: Gauges\.tlb\r\n", True),
    (toolbox, "Toolbox.res", None, "hex", r"' File: Toolbox\.res\r\n\r\n0000: 00 00 00 00 20 00", True),
]

failures = []
for source, request, phase, kind, text, linked in CASES:
    args = [probe, "--view", request] + (["--view-phase", phase] if phase else []) + [source]
    result = subprocess.run(args, capture_output=True, check=False)
    if result.returncode not in (0, 1):
        failures.append(f"{request}: the probe failed ({result.returncode})")
        continue
    view = json.loads(result.stdout)["view"]
    if view["kind"] != kind:
        failures.append(f"{request}: kind {view['kind']}, not {kind}")
    if not re.match(text, view["text"]):
        failures.append(f"{request}: text {view['text'][:80]!r} does not match {text!r}")
    if bool(view["links"]) != linked:
        failures.append(f"{request}: {len(view['links'])} links")
    if view["lines"] != len(view["text"].split("\r\n")) - (1 if view["text"].endswith("\r\n") else 0):
        failures.append(f"{request}: {view['lines']} lines")
if failures:
    sys.exit("\n".join(failures))
