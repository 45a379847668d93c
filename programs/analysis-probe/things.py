#!/usr/bin/python3
"""The item lists window's rows through the probe: the variables, constants and parameters, the
procedures and the data types of ThingLib. The program tests run in the Release build too, where
GCC -O3 once left the variables', constants' and parameters' boxes of a new window off and their
list empty.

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
# Each of module and procedure level, each kind: the boxes of a new window pick them all.
data = {row["name"]: (row["location"], row["declaration"]) for row in things(0)}
expected = {
    "Caption": ("Widget.cls", "Public Caption As String"),
    "mSize": ("Widget.cls", "Private mSize As Long"),
    "by": ("Widget.Grow", "ByVal by As Long"),
    "cmdCount": ("Helpers", "Public cmdCount As Long"),
    "cmdUnused": ("Helpers", "Private cmdUnused As String"),
    "cmdLimit": ("Helpers", "Private Const cmdLimit = 10"),
    "cmdArg": ("Helpers.CmdRun", "ByVal cmdArg As Long"),
    "cmdLocal": ("Helpers.CmdRun", "Dim cmdLocal As Long"),
    "cmdStep": ("Helpers.CmdRun", "Const cmdStep = 2"),
    "r": ("Helpers.CmdRun", "Dim r As CmdRecord"),
}
if data != expected:
    failures.append(f"--things 0: {data}")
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
