#!/usr/bin/python3
"""Runs the analysis probe over the fixture projects of classic code as real projects write it
and checks what it reports: the false problems are gone, the true ones stay.
Usage: check-answers.py PROBE FIXTURES [CASE...]"""
import json
import re
import subprocess
import sys

STRICT = "<Strict - Show all problems>"

# Per fixture: the project, problems that must be reported and problems that must not be, as
# (rule, file name, line or None, text pattern); variables as (module, procedure, name) that
# must appear exactly once, and names that must not be variables at all.
CASES = {
    "redim": {
        "project": "ReDims/ReDims.vbp",
        "present": [(211, "modArrays.bas", 41, r"counts")],
        "absent": [(211, None, None, r"values|mNames|gTotals|cart|target|mItems"), (5, None, None, r"values|mNames|gTotals|cart|target|mItems"),
                   (7, None, None, r""), (192, None, None, r""), (6, None, None, r"values|gTotals")],
        "once": [("modArrays", "Main", "values"), ("modArrays", "Main", "cart"),
                 ("modArrays", "Fill", "target"), ("modArrays", "Scratch", "counts"),
                 ("modArrays", "", "gTotals"), ("modArrays", "", "mNames"), ("Pile", "", "mItems")],
        "locals_absent": ["mNames", "gTotals", "mItems"],
    },
    "byref": {
        "project": "ByRefWrites/ByRefWrites.vbp",
        "present": [(192, "modOrders.bas", 11, r"unset")],
        "absent": [(192, None, None, r"pending|lineCount"), (5, None, None, r"pending|lineCount")],
        "called": [("Part", "Paint")],
    },
    "builtin": {
        "project": "BuiltinNames/BuiltinNames.vbp",
        "present": [(1, "ErrorInfo.cls", 13, r"")],
        "absent": [(1, None, None, r"Raise|LastText"), (5, None, None, r"Error")],
        "procs_live": [("ErrorInfo", "Raise"), ("ErrorInfo", "LastText")],
    },
    "enum": {
        "project": "EnumValues/EnumValues.vbp",
        "present": [(146, "Limits.bas", 5, r"SPARE_ID")],
        "absent": [(146, None, None, r"FIRST_ID|LAST_ID")],
    },
    "params": {
        "project": "Params/Params.vbp",
        "present": [(1, "Account.cls", 15, r"")],
        "absent": [(246, None, None, r"vNewValue|scale")],
        "procs_dead": [("Account", "Note")],
    },
    "netnames": {
        "project": "NetNames/NetNames.vbproj",
        "present": [(146, "Program.vb", 7, r"Spare")],
        "absent": [(146, None, None, r"Limit\b")],
        "fields": ["Shop.Amazon", "Shop.Corner"],
    },
    "libout": {
        "project": "LibraryOut/LibraryOut.vbp",
        "present": [(192, "modPanel.bas", 9, r"never")],
        "absent": [(192, None, None, r"drawn|shown|counts|last|header|probe")],
    },
    "maywrite": {
        "project": "LibraryMayWrite/LibraryMayWrite.vbp",
        "present": [(192, "modRelay.bas", 8, r"unset"), (197, "modRelay.bas", 32, r"value"),
                    (309, "modRelay.bas", 32, r"value"), (198, "modRelay.bas", 41, r"value"),
                    (193, "modSteps.bas", 5, r"Count"), (197, "modSteps.bas", 15, r"g2")],
        "absent": [(192, None, None, r"hHash|taken|probe|: g -"), (193, None, None, r"Steps")] +
                  [(rule, "modRelay.bas", line, r"") for rule in (197, 198, 309) for line in (23, 27, 36)],
        "callers": [("TallyHelpers", "Take", 2), ("TallyHelpers", "Fetch", 1)],
        # (module, name, first line with the leading comment, line of the declaration)
        "declared": [("modRelay", "Relay", 22, 23), ("modRelay", "Forward", 27, 27), ("modSteps", "Run", 8, 9)],
    },
    # A member of an object whose declared type no library of the analysis defines (IPicture,
    # with the OLE Automation library missing) may write the variables it is given, also through
    # a With block; a variable nobody writes and a ByRef parameter that is written stay reported.
    "unknownmembers": {
        "project": "UnknownMembers/UnknownMembers.vbp",
        "present": [(192, "modPicture.bas", 9, r"never"), (192, "modPicture.bas", 31, r"unset"),
                    (197, "modPicture.bas", 40, r"Value"), (309, "modPicture.bas", 40, r"Value"),
                    (195, "modPicture.bas", 33, r"drawn")],
        # Nothing says the unknown member takes them ByRef: no "Pass ByRef" either.
        "absent": [(192, None, None, r"BytesWritten|drawn|total"), (198, None, None, r"Size"),
                   (197, None, None, r"Size"), (309, None, None, r"Size"), (195, None, None, r"BytesWritten|Size")],
    },
    "modulenames": {
        "project": "ModuleNames/ModuleNames.vbp",
        "present": [(192, "modGame.bas", 4, r"Npcs - 1 read,"), (1, "Npcs.bas", 11, r""),
                    (1, "clsWidget.cls", 7, r"")],
        "absent": [(1, "Npcs.bas", 3, r""), (1, "Npcs.bas", 7, r""), (1, "modFactory.bas", None, r""),
                   (1, "clsWidgetStatic.cls", None, r""), (1, "clsWidget.cls", 3, r""), (9, None, None, r"")],
        "procs_live": [("Npcs", "Paralyze"), ("Npcs", "Heal"), ("modFactory", "clsWidget"),
                       ("clsWidgetStatic", "Make"), ("clsWidget", "Draw")],
        "procs_dead": [("Npcs", "Spare"), ("clsWidget", "Hide")],
    },
    "lines": {
        "project": "LineControls/LineControls.vbp",
        "present": [(89, "frmLines.frm", None, r"linDiagonal")],
        "absent": [(89, None, None, r"linRule|linPost")],
    },
    # Each project of a group sees its own compiler constants: the VB6 server does not see the
    # Win64 of the VBA 7 workbook beside it.
    "groupconstants": {
        "project": "GroupConstants/Group.vbg",
        "present": [(310, "modServer.bas", 4, r"Win64")],
        "absent": [(310, "modBook.bas", None, r"")],
        "compiled": [("modBook", "Plain32", True), ("modBook", "Wide64", False), ("modServer", "Wide64", False)],
    },
    # Modules of a workbook read as a folder: PtrSafe and LongPtr make them VBA 7 code, with VBA7
    # True and Win64 False; a name no VBA defines is still undefined.
    "loosevba7": {
        "project": "GroupConstants/Loose",
        "present": [(310, "modTimer.bas", 22, r"Win65")],
        "absent": [(310, "modTimer.bas", None, r"VBA7|Win64")],
        "compiled": [("modTimer", "Tick", True), ("modTimer", "Wide64", False)],
    },
    # Loose VBA 7 code takes the PtrSafe Declares of its #If VBA7: a record passed ByRef to one
    # is written by it, and the Declare is called.
    "loosedeclares": {
        "project": "LooseDeclares",
        "present": [(192, "modZone.bas", 20, r"spare")],
        "absent": [(192, None, None, r"zone")],
        "callers": [("modZone", "GetZone", 1)],
    },
    # CallByName with a constant name calls the member of that name its call type chooses.
    "callbyname": {
        "project": "CallByName/Doors.vbp",
        "present": [(1, "Door.cls", 9, r""), (1, "Door.cls", 17, r"")],
        "absent": [(1, "Door.cls", 5, r""), (1, "Door.cls", 13, r"")],
        "procs_dead": [("Door", "Shut")],
        "procs_live": [("Door", "Swing")],
        "callers": [("Door", "Swing", 1)],
    },
    # A multi-line lambda's statements are its own: a Dim after a lambda, or first in one, is no
    # variable declared in code; a Dim after a statement of its own body still is.
    "lambdas": {
        "project": "NetLambdas/NetLambdas.vbproj",
        "present": [(150, "Program.vb", line, r"") for line in (11, 19, 22, 34)],
        "absent": [(150, "Program.vb", line, r"") for line in (9, 20, 31)],
    },
    "labels": {
        "project": "LabelJumps/LabelJumps.vbp",
        "present": [(1, "modTidy.bas", 3, r""), (1, "modTidy.bas", 11, r""), (1, "modTidy.bas", 15, r"")],
        "absent": [(1, "modTidy.bas", 7, r""), (2, None, None, r"")],
        "procs_dead": [("modTidy", "Cleanup"), ("modTidy", "Finish"), ("modTidy", "Retry")],
        "procs_live": [("modTidy", "Shutdown"), ("modServer", "OpenLog")],
        "callers": [("modTidy", "Shutdown", 1), ("modServer", "OpenLog", 1)],
    },
    # The code view links no label to a procedure of its name: neither the labels of an On ... GoTo
    # list nor the target of a Resume; a real call beside them keeps its link.
    "labellinks": {
        "project": "LabelLinks/LabelLinks.vbp",
        # (file, line in the file, word, whether it links to a procedure)
        "links": [("modJobs.bas", 8, "First", False), ("modJobs.bas", 8, "Second", False),
                  ("modJobs.bas", 19, "Finish", False), ("modJobs.bas", 9, "Tidy", True)],
    },
    "discarded": {
        "project": "NetDiscarded/NetDiscarded.vbproj",
        # (rule, file name, line, text pattern, how many rows)
        "rows": [(152, "Program.vb", 8, r"Draw", 1), (152, "Program.vb", 9, r"Area", 1),
                 (152, "Program.vb", 11, r"", 0), (152, "Program.vb", 12, r"Draw", 1)],
    },
    "emptyhandlers": {
        "project": "EmptyHandlers/EmptyHandlers.vbp",
        "present": [(44, "modMain.bas", 3, r""), (44, "Circle.cls", 6, r""), (44, "Circle.cls", 10, r""),
                    (44, "Circle.cls", 14, r""), (3, "modMain.bas", 13, r""), (3, "Circle.cls", 18, r"")],
        "absent": [(44, "IShape.cls", None, r""), (44, "modMain.bas", 13, r""), (44, "modMain.bas", 17, r""),
                   (44, "modMain.bas", 22, r""), (44, "Circle.cls", 18, r"")],
    },
    "overloads": {
        "project": "NetOverloads/NetOverloads.vbproj",
        # (module, name, declaration line, whether a call reaches it)
        "reached": [("Canvas", "Plot", 11, True), ("Canvas", "Plot", 7, False),
                    ("Canvas", "Mark", 19, True), ("Canvas", "Mark", 15, False),
                    ("Canvas", "Note", 27, True), ("Canvas", "Note", 23, False),
                    ("Canvas", "Feed", 31, True), ("Canvas", "Feed", 35, False),
                    ("Canvas", "Scale", 43, True), ("Canvas", "Scale", 39, False),
                    # Called with an Integer, a String and an Integer again: each call its own.
                    ("Canvas", "Tally", 53, True), ("Canvas", "Tally", 57, True),
                    ("Canvas", "Tally", 61, False)],
    },
    "netarrays": {
        "project": "NetArrays/NetArrays.vbproj",
        # A Function's array result chooses the array overload, not the String or List one.
        "reached": [("Device", "Upload", 17, True), ("Device", "Upload", 9, False),
                    ("Device", "Upload", 13, False)],
    },
}


def matches(problem, rule, name, line, pattern):
    return (problem["rule"] == rule and (name is None or problem["file"].endswith("/" + name)) and
            (line is None or problem["line"] == line) and re.search(pattern, problem["text"]) is not None)


def check(probe, fixtures, key):
    case = CASES[key]
    out = subprocess.run([probe, "--filter", STRICT, fixtures + "/" + case["project"]], check=True,
                         capture_output=True, text=True).stdout
    doc = json.loads(out)
    failures = []
    problems = doc["problems"]
    for rule, name, line, pattern in case.get("present", []):
        if not any(matches(p, rule, name, line, pattern) for p in problems):
            failures.append("missing problem %s %s:%s %s" % (rule, name, line, pattern))
    for rule, name, line, pattern in case.get("absent", []):
        for p in problems:
            if matches(p, rule, name, line, pattern):
                failures.append("false problem %s %s:%s %s" % (rule, p["file"], p["line"], p["text"]))
    for rule, name, line, pattern, count in case.get("rows", []):
        found = sum(1 for p in problems if matches(p, rule, name, line, pattern))
        if found != count:
            failures.append("%d rows of problem %s %s:%s %s, not %d" % (found, rule, name, line, pattern, count))
    variables = doc["variables"]
    for module, procedure, name in case.get("once", []):
        found = [v for v in variables if v["module"] == module and v["procedure"] == procedure and
                 v["name"].lower() == name.lower()]
        if len(found) != 1:
            failures.append("%d variables %s.%s.%s" % (len(found), module, procedure, name))
    for name in case.get("locals_absent", []):
        for v in variables:
            if v["procedure"] and v["name"].lower() == name.lower():
                failures.append("phantom local %s in %s" % (name, v["procedure"]))
    for name in case.get("fields", []):
        if not any(v["name"] == name for v in variables):
            failures.append("no member %s" % name)
    procedures = doc["procedures"]
    for module, name in case.get("called", []):
        if not any(p["module"] == module and p["name"] == name and p["callers"] > 0 for p in procedures):
            failures.append("%s.%s has no caller" % (module, name))
    for module, name, count in case.get("callers", []):
        found = [p["callers"] for p in procedures if p["module"] == module and p["name"] == name]
        if found != [count]:
            failures.append("%s.%s has callers %s, not %d" % (module, name, found, count))
    for module, name, first, declared in case.get("declared", []):
        found = [(p["line"], p["declaration"]) for p in procedures if p["module"] == module and p["name"] == name]
        if found != [(first, declared)]:
            failures.append("%s.%s has lines %s, not %s" % (module, name, found, (first, declared)))
    for module, name, line, reached in case.get("reached", []):
        found = [p for p in procedures if p["module"] == module and p["name"] == name and p["line"] == line]
        if len(found) != 1 or (found[0]["callers"] > 0) != reached:
            failures.append("%s.%s in line %d should %sbe called" % (module, name, line, "" if reached else "not "))
    # (module, name, whether the branch that holds the procedure is compiled)
    for module, name, compiled in case.get("compiled", []):
        if any(p["module"] == module and p["name"] == name for p in procedures) != compiled:
            failures.append("%s.%s should %sbe compiled" % (module, name, "" if compiled else "not "))
    for wanted, dead in (("procs_live", False), ("procs_dead", True)):
        for module, name in case.get(wanted, []):
            found = [p for p in procedures if p["module"] == module and p["name"] == name]
            if not found or any(p["dead"] != dead for p in found):
                failures.append("%s.%s should %sbe dead" % (module, name, "" if dead else "not "))
    for name, line, word, linked in case.get("links", []):
        view = json.loads(subprocess.run([probe, "--view", name, fixtures + "/" + case["project"]], check=True,
                                         capture_output=True, text=True).stdout)["view"]
        row = line - 1
        column = view["text"].split("\r\n")[row].find(word) + 1
        found = any(r == row and c == column and ref == 5 for r, c, _, ref, _ in view["links"])
        if found != linked:
            failures.append("%s:%d %s should %slink to a procedure" % (name, line, word, "" if linked else "not "))
    return failures


def main():
    probe, fixtures = sys.argv[1], sys.argv[2]
    keys = sys.argv[3:] or sorted(CASES)
    failed = False
    for key in keys:
        failures = check(probe, fixtures, key)
        for f in failures:
            print("%s: %s" % (key, f))
        failed = failed or bool(failures)
        if not failures:
            print("%s: ok" % key)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
