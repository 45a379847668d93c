#!/usr/bin/python3
"""Phase 1 on several threads gives the documents of phase 1 on one.

    phase1-workers.py PROBE FIXTURES DRIVER_FIXTURES

The probe analyses each input with --phase1-workers 1 (every file read on the thread that fills the
tables) and with 4 (three workers read, decode and normalise the next files and cut the VB.NET ones
into logical lines), with the defaults and with --metrics; the documents must be equal, seconds masked. The inputs: Inventory (a VB6 group of
several projects and modules), Ledger (a VB.NET solution), a folder of three VB.NET projects, a
VB.NET project whose lines join in every way the reader joins them (the workers cut them), the
Walk project, and a copy of Walk made here whose module m3.bas is past the cap of the input (a
sparse file of 129 MB) and whose m4.bas is a folder, so that a file a worker does not read is
reported for that file as without workers."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES, DRIVER_FIXTURES = sys.argv[1], sys.argv[2], sys.argv[3]
SECONDS = re.compile(r'"seconds": \{[^}]*\}')
failures = []


def environment(scratch):
    """Fresh settings, data, cache, home and temporary folders for one run."""
    return scriptsupport.private_environment(scratch, scriptsupport.FIXTURE_RUN_FOLDERS)


def document(workers, options, path):
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run([PROBE, "--phase1-workers", str(workers), *options, path], capture_output=True,
                             env=environment(scratch), timeout=900)
    if run.returncode not in (0, 1):
        failures.append(f"{path} {options} with {workers}: exits {run.returncode}: "
                        f"{run.stderr.decode('utf-8', 'replace')}")
        return None
    text = SECONDS.sub('"seconds": {}', run.stdout.decode("utf-8", "replace"))
    try:
        return json.loads(text)
    except ValueError as e:
        failures.append(f"{path} {options} with {workers}: not JSON: {e}")
        return None


with tempfile.TemporaryDirectory() as work:
    broken = os.path.join(work, "Broken")
    shutil.copytree(os.path.join(DRIVER_FIXTURES, "Walk"), broken)
    with open(os.path.join(broken, "m3.bas"), "r+b") as f:
        f.truncate(129 << 20)
    os.remove(os.path.join(broken, "m4.bas"))
    os.mkdir(os.path.join(broken, "m4.bas"))
    inputs = [os.path.join(FIXTURES, "Inventory", "Inventory.vbg"), os.path.join(FIXTURES, "Ledger", "Ledger.sln"),
              os.path.join(DRIVER_FIXTURES, "NetFolder") + "/", os.path.join(DRIVER_FIXTURES, "NetLines") + "/",
              os.path.join(DRIVER_FIXTURES, "Walk", "Walk.vbp"),
              os.path.join(broken, "Walk.vbp")]
    for path in inputs:
        for options in ([], ["--metrics"]):
            one, four = document(1, options, path), document(4, options, path)
            if one is None or four is None:
                continue
            if one["counts"]["files"] < 2:
                failures.append(f"{path}: {one['counts']['files']} files: nothing for the workers to read")
            if one != four:
                a = json.dumps(one, indent=1, sort_keys=True).split("\n")
                b = json.dumps(four, indent=1, sort_keys=True).split("\n")
                line = next((f"{x.strip()[:160]} | {y.strip()[:160]}" for x, y in zip(a, b) if x != y), "lengths")
                failures.append(f"{path} {options}: 1 and 4 workers differ: {line}")
            if path.startswith(broken) and options == [] and \
                    not any(e["file"].endswith("m3.bas") and "128 MB" in e["text"] for e in one["errors"]):
                failures.append(f"{path}: no error names m3.bas past the cap: {one['errors']}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every document is the same with 1 and with 4 phase-1 threads")
