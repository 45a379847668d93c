#!/usr/bin/env python3
"""The note of assembly references no file was found for, through the probe.

Usage: unlocated-assemblies.py PROBE FIXTURES STAND_IN
  FIXTURES  testsupport/fixtures (the Ledger solution: two VB.NET projects, one referencing
            System.Windows.Forms and System.Drawing, both System and System.Core)
  STAND_IN  a small assembly that stands for every framework assembly of a made-up store

With no assembly folder (as on a system without mono's reference assemblies) the analysis lists one
note naming every reference not found, each once, however many projects name it, and says what
that means; with a store that holds every referenced assembly there is none, and the assemblies are
read as referenced libraries."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

probe, fixtures, stand_in = sys.argv[1:4]
solution = os.path.join(fixtures, "Ledger", "Ledger.sln")
PREFIX = "Referenced .NET assemblies not found: "
failures = []


def analyse(folders):
    env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC", CODROVAN_ASSEMBLY_FOLDERS=folders)
    result = subprocess.run([probe, solution], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"probe failed ({result.returncode}): {result.stderr[-2000:]}")
    return json.loads(result.stdout)


def notes(document):
    return [e for e in document["notes"] if e["text"].startswith(PREFIX)]


# No assembly folder at all: one note for the analysis, with every name once.
absent = analyse("")
found = notes(absent)
if len(found) != 1:
    failures.append(f"no folder: {len(found)} notes, errors {absent['errors']}")
else:
    note = found[0]
    names = note["text"][len(PREFIX):].split(". ")[0].split(", ")
    expected = {"mscorlib", "Microsoft.VisualBasic", "System", "System.Core", "System.Drawing",
                "System.Windows.Forms"}
    if set(names) != expected or len(names) != len(expected):
        failures.append(f"no folder: names {names}, expected each of {sorted(expected)} once")
    for words in ("The mono reference assemblies are not installed on this system",
                  "the types and members of these assemblies are unknown to the analysis"):
        if words not in note["text"]:
            failures.append(f"no folder: the note does not say {words!r}: {note['text']!r}")
    if not note["file"].endswith("Ledger.sln") or note["phase"] != 1:
        failures.append(f"no folder: the note concerns {note['file']!r} in phase {note['phase']}")
    if absent["errors"] or absent["notes"] != found:
        failures.append(f"no folder: errors {absent['errors']}, other notes {absent['notes']}")
    libraries = [f["path"] for f in absent["files"] if f["path"].endswith(".dll")]
    if libraries:
        failures.append(f"no folder: libraries listed {libraries}")

# A store of the layout mono installs (gac/NAME/VERSION__TOKEN/NAME.dll) that holds every one:
# no note.
store = tempfile.mkdtemp(prefix="unlocated-store-")
try:
    for name in ("mscorlib", "Microsoft.VisualBasic", "System", "System.Core", "System.Drawing",
                 "System.Windows.Forms"):
        for version in ("4.0.0.0", "10.0.0.0"):
            for token in ("b77a5c561934e089", "b03f5f7f11d50a3a"):
                folder = os.path.join(store, "gac", name, f"{version}__{token}")
                os.makedirs(folder)
                shutil.copyfile(stand_in, os.path.join(folder, name + ".dll"))
    present = analyse(store)
    if present["errors"]:
        failures.append(f"store: errors {present['errors']}")
    read = sorted(os.path.basename(f["path"]) for f in present["files"] if f["path"].startswith(store))
    if "System.Windows.Forms.dll" not in read:
        failures.append(f"store: the referenced assemblies read are {read}")

    # An empty store: the note names the folder looked in.
    empty = os.path.join(store, "empty")
    os.makedirs(empty)
    found = notes(analyse(empty))
    if len(found) != 1 or f"They are not among the reference assemblies installed in {empty}" not in found[0]["text"]:
        failures.append(f"empty store: notes {found}")
finally:
    shutil.rmtree(store)

if failures:
    sys.exit("\n".join(failures))
print("ok: one note without the assemblies, none with them")
