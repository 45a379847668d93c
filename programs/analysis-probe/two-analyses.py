#!/usr/bin/python3
"""Two analyses in one process give the same documents as two processes.

    two-analyses.py PROBE FIXTURES

The probe analyses Inventory (a VB6 group) and Ledger (a VB.NET solution) of the shared fixtures
alone, then as "A B", "B A" and "A A" in one process, where each input is a new analysis of the
same process. Every document of a process of several inputs must equal the document of the same
input analysed alone, seconds masked: whatever an analysis leaves behind that the next one reads
(counters, visit lists, prepared metrics, report sums) shows as a difference. Each way of running
is tried with the defaults, with --metrics, with every report written as text and with the source
documentation as a site: the files a process leaves in its folder are those of its last input,
and must equal those of that input analysed alone."""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
INPUTS = {"Inventory": os.path.join(FIXTURES, "Inventory", "Inventory.vbg"),
          "Ledger": os.path.join(FIXTURES, "Ledger", "Ledger.sln")}
SECONDS = re.compile(r'"seconds": \{[^}]*\}')
# The status report tells the machine's free memory, which changes between any two runs.
FREE_MEMORY = re.compile(rb"Physical memory free[^\r\n]*")
failures = []


def environment(scratch):
    """Fresh settings, data, cache, home and temporary folders, as tools/probe-fixtures gives each
    run: nothing stored by one probe run reaches another."""
    return scriptsupport.private_environment(scratch, scriptsupport.FIXTURE_RUN_FOLDERS)


def written(out):
    """The files a process left in the report folder, its path masked in their bytes."""
    files = {}
    for dirpath, _, filenames in os.walk(out):
        for name in filenames:
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                data = f.read().replace(out.encode("utf-8"), b"<out>")
            files[os.path.relpath(path, out)] = FREE_MEMORY.sub(b"Physical memory free", data)
    return files


def probe(options, names):
    """The documents of one process analysing the inputs named, in their order, seconds and the
    report folder masked, and the files left in that folder."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out")
        args = [a.replace("{out}", out) for a in options]
        run = subprocess.run([PROBE, *args, *(INPUTS[n] for n in names)], capture_output=True,
                             env=environment(scratch), timeout=900)
        text = run.stdout.decode("utf-8", "replace")
        if run.returncode not in (0, 1):
            failures.append(f"{options} {names}: exits {run.returncode}: {run.stderr.decode('utf-8', 'replace')}")
            return None, {}
        text = SECONDS.sub('"seconds": {}', text).replace(out, "<out>")
        files = written(out)
    try:
        parsed = json.loads(text)
    except ValueError as e:
        failures.append(f"{options} {names}: not JSON: {e}")
        return None, {}
    if len(names) == 1:
        parsed = [parsed]
    elif not isinstance(parsed, list) or len(parsed) != len(names):
        failures.append(f"{options} {names}: not an array of {len(names)} documents")
        return None, {}
    return [json.dumps(document, indent=1, sort_keys=True, ensure_ascii=False) for document in parsed], files


def first_difference(a, b):
    for number, (line_a, line_b) in enumerate(zip(a.split("\n"), b.split("\n")), 1):
        if line_a != line_b:
            return f"line {number}: {line_a.strip()[:160]} | {line_b.strip()[:160]}"
    return "one document is longer"


MODES = (("defaults", []), ("metrics", ["--metrics"]),
         ("reports", ["--report", "all", "--format", "text", "--out", "{out}", "--now", "2026-01-15T10:00:00"]),
         ("documentation", ["--document", "source", "--format", "site", "--out", "{out}", "--now",
                            "2026-01-15T10:00:00"]))
for mode, options in MODES:
    alone, alone_files = {}, {}
    for name in INPUTS:
        documents, alone_files[name] = probe(options, [name])
        if documents:
            alone[name] = documents[0]
    if len(alone) != len(INPUTS):
        continue
    # The analysed inputs must differ, or the comparisons below would prove nothing.
    if alone["Inventory"] == alone["Ledger"]:
        failures.append(f"{mode}: Inventory and Ledger give the same document")
    for names in (["Inventory", "Ledger"], ["Ledger", "Inventory"], ["Inventory", "Inventory"]):
        documents, files = probe(options, names)
        if not documents:
            continue
        # The reports of an earlier input that the last one does not write stay beside its own.
        last = alone_files[names[-1]]
        for key in sorted(last):
            if files.get(key) != last[key]:
                failures.append(f"{mode}: {' '.join(names)}: the report {key} of {names[-1]} differs from the "
                                f"single run")
        for place, (name, document) in enumerate(zip(names, documents), 1):
            if document != alone[name]:
                failures.append(f"{mode}: {' '.join(names)}: document {place} ({name}) differs from the "
                                f"single run, {first_difference(alone[name], document)}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every document of two analyses in one process equals that of a process of its own")
