#!/usr/bin/python3
"""The item lists window's rows through the probe: the procedures and the data types of ThingLib.

    things.py PROBE PROJECT
"""
import json
import subprocess
import sys

probe, project = sys.argv[1:3]


def things(style):
    result = subprocess.run([probe, "--summary", "--things", str(style), project], capture_output=True,
                            check=False)
    if result.returncode != 0:
        sys.exit(f"the probe failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    return json.loads(result.stdout)["things"]


failures = []
procs = things(1)
names = [row["name"] for row in procs]
if names != sorted(names) or not {"CmdRun", "DeadHelper", "Grow", "Reset"} <= set(names):
    failures.append(f"--things 1 names: {names}")
if any(set(row) != {"name", "type", "location", "dead", "declaration"} for row in procs):
    failures.append(f"--things 1 fields: {procs[0]}")
types = {row["name"]: row["type"] for row in things(2)}
if types != {"CmdKind": "Enum", "CmdRecord": "Type"}:
    failures.append(f"--things 2: {types}")
bad = subprocess.run([probe, "--things", "7", project], capture_output=True, check=False)
if bad.returncode != 2:
    failures.append(f"--things 7 exits {bad.returncode}, not 2")
if failures:
    sys.exit("\n".join(failures))
