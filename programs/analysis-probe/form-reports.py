#!/usr/bin/python3
"""The form, menu, control and hotkey reports from the command line, compared with committed texts:
on the shared fixture Inventory, on the small project Windows (every border style, an MDI parent
and its children) and on the VB.NET solution Ledger, which has no classic controls.

    form-reports.py PROBE SHARED-FIXTURES WINDOWS-FIXTURE [--regenerate]

The expected texts lie in SHARED-FIXTURES/expected/Inventory and WINDOWS-FIXTURE/../expected/Windows.
With --regenerate they are written anew, for one reviewed diff after a fixture or a report changed.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, SHARED, WINDOWS = sys.argv[1], sys.argv[2], sys.argv[3]
REGENERATE = "--regenerate" in sys.argv[4:]
sys.path.insert(0, SHARED)
import fixture_tree  # noqa: E402

KEYS = ["Forms", "Menu", "Ctrl", "Hotkey"]
NOW = "2026-01-15T10:00:00"
WORK = tempfile.TemporaryDirectory()
# The C locale and settings of its own, so that nothing stored elsewhere changes a report.
ENV = scriptsupport.private_environment(WORK.name)
check = scriptsupport.Checks()


def probe(*args):
    run = subprocess.run([PROBE, *args], capture_output=True, env=ENV)
    document = json.loads(run.stdout.decode("utf-8")) if run.returncode in (0, 1) and run.stdout else None
    return run.returncode, document, run.stderr.decode("utf-8", "replace")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def compare(name, entry, expected_folder, fmt, ext, keys):
    folder = os.path.join(WORK.name, name, fmt)
    status, document, err = probe("--report", ",".join(keys), "--format", fmt, "--out", folder, "--now", NOW, entry)
    if not check(status == 0 and document, f"{name}: {fmt} run exits {status}: {err}"):
        return
    check([(r["key"], r["error"]) for r in document["reports"]] == [(k, "") for k in keys],
          f"{name}: {document['reports']}")
    for key in keys:
        data = read(os.path.join(folder, key + "." + ext))
        expected = os.path.join(expected_folder, key + "." + ext)
        if REGENERATE:
            os.makedirs(expected_folder, exist_ok=True)
            with open(expected, "wb") as f:
                f.write(data)
        else:
            check(os.path.exists(expected) and read(expected) == data, f"{name}/{key}.{ext}: differs from {expected}")


sources = fixture_tree.copy(SHARED, os.path.join(WORK.name, "src"))
inventory = os.path.join(sources, "Inventory", "Inventory.vbg")
compare("Inventory", inventory, os.path.join(SHARED, "expected", "Inventory"), "text", "txt", KEYS)
# A plain CSV line that begins with "+" gets the apostrophe a spreadsheet needs ("'+ Shift").
compare("Inventory", inventory, os.path.join(SHARED, "expected", "Inventory"), "csv", "csv", ["Menu"])
compare("Windows", os.path.join(WINDOWS, "Windows.vbp"), os.path.join(WINDOWS, "..", "expected", "Windows"),
        "text", "txt", KEYS)

# Ledger has no classic controls: "all" leaves the four keys out; a key named on its own is
# written as the report menu writes it, and its unmet condition is its error (exit 1).
ledger = os.path.join(sources, "Ledger", "Ledger.sln")
folder = os.path.join(WORK.name, "Ledger")
status, document, err = probe("--report", "all", "--format", "text", "--out", folder, ledger)
if check(status in (0, 1) and document, f"Ledger all: exits {status}: {err}"):
    check(not set(KEYS) & {r["key"] for r in document["reports"]}, f"Ledger all: {document['reports']}")
status, document, err = probe("--report", "Menu,Ctrl", "--format", "text", "--out", folder, ledger)
if check(status == 1 and document, f"Ledger Menu: exits {status}: {err}"):
    check([(r["key"], r["error"]) for r in document["reports"]] ==
          [("Menu", "\"Menu report\" is not a page of this analysis."),
           ("Ctrl", "\"Control report\" is not a page of this analysis.")], f"Ledger: {document['reports']}")
    for key, line in (("Menu", "No menus detected."), ("Ctrl", "No controls detected.")):
        text = read(os.path.join(folder, key + ".txt")).decode("utf-8").split("\n")
        check(line + " This report works with Visual Basic versions from 3.0 to 6.0." in text, f"Ledger {key}: {text}")

WORK.cleanup()
check.finish()
