#!/usr/bin/python3
"""The super project data file through the probe: --save-sud on the fixture projects of
windows/superproject/tests/fixtures gives the committed golden files (line 3, the moment of saving, and the
checkout's folder masked), the exposure answer decides the liveness of exposed unused code, and an
analysis stopped after phase 1 writes nothing.

usage: sud.py PROBE SOURCE-ROOT
"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

probe, root = sys.argv[1], os.path.abspath(sys.argv[2])
fixtures = os.path.join(root, "windows", "superproject", "tests", "fixtures")
check = scriptsupport.Checks()
failures = check.failures


def run(out, *args, expect_rc=0):
    result = subprocess.run([probe, "--save-sud", out, *args], capture_output=True)
    check(result.returncode == expect_rc, f"{args}: exit {result.returncode}, stderr {result.stderr[-500:]!r}")
    return json.loads(result.stdout.decode("utf-8"))


def lines_of(path):
    data = open(path, "rb").read()
    check(data.endswith(b"\r\n"), f"{path}: the last line has no CR LF")
    check(b"\n" not in data.replace(b"\r\n", b""), f"{path}: a line end other than CR LF")
    return data.decode("cp1252").split("\r\n")[:-1]


def compare_golden(path, golden):
    lines = lines_of(path)
    check(re.fullmatch(r"#\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?#", lines[2]) is not None, f"line 3 {lines[2]!r}")
    lines[2] = "#MASKED#"
    expected = open(os.path.join(fixtures, "golden", golden), "rb").read().decode("cp1252")
    expected = expected.replace("$ROOT", root).split("\r\n")[:-1]
    if lines != expected:
        for n, (a, b) in enumerate(zip(lines, expected), 1):
            if a != b:
                failures.append(f"{golden} line {n}: {a!r} != {b!r}")
                break
        else:
            failures.append(f"{golden}: {len(lines)} lines, expected {len(expected)}")
    return lines


def sections(lines):
    """The counts line and the entries the sections hold."""
    counts = [int(n) for n in lines[3].split(",")]
    end_files = lines.index("#END FILES")
    end_idents = lines.index("#END IDENTS")
    body = lines[5:end_files]
    files = sum(1 for i, line in enumerate(body) if i == 0 or body[i - 1] == "#END FILE")
    procs = len(body) - 2 * files
    return counts, [files, procs, end_idents - end_files - 1, len(lines) - end_idents - 1]


def field_line(lines, key):
    hits = [line for line in lines if line.startswith(f'"{key}",')]
    check(len(hits) == 1, f"one line for {key}, found {hits}")
    return fields(hits[0]) if hits else []


def fields(line):
    """The comma-separated fields of a line, a comma inside a quoted path (a clone folder's name
    may hold one) kept in its field."""
    out, field, quoted = [], "", False
    for c in line:
        if c == '"':
            quoted = not quoted
        if c == "," and not quoted:
            out.append(field)
            field = ""
        else:
            field += c
    out.append(field)
    return out


with tempfile.TemporaryDirectory() as scratch:
    group = os.path.join(fixtures, "Group", "Group.vbg")
    # The group: the start-up project's title, files with display names and four line counts,
    # no declarations sections, the keys of the class, the types of the referenced library.
    out = os.path.join(scratch, "group.sud")
    document = run(out, group)
    check(document.get("saved") == out, f"saved {document.get('saved')!r}")
    lines = compare_golden(out, "Group.sud")
    counts, found = sections(lines)
    check(counts == found, f"counts line {counts}, sections {found}")
    check(not any("declarations" in line for line in lines), "a declarations section was written")
    for key in ("Save", "Name [Get]"):
        field_line(lines, key)

    # Exposure: the unused Public Sub of the ActiveX DLL is live unless the answer marks it dead;
    # the unused Public variable is never strictly live.
    for answer, live in (("no", "#TRUE#"), ("yes", "#FALSE#")):
        out = os.path.join(scratch, f"expose-{answer}.sud")
        run(out, "--sud-expose", answer, group)
        lines = lines_of(out)
        check(field_line(lines, "Reset")[1:2] == [live], f"{answer}: Reset {field_line(lines, 'Reset')}")
        check(field_line(lines, "Total")[4:5] == ["#FALSE#"], f"{answer}: Total {field_line(lines, 'Total')}")

    # A project list of the two projects is titled with both.
    out = os.path.join(scratch, "list.sud")
    run(out, os.path.join(fixtures, "Group", "AB.lst"))
    check(lines_of(out)[1] == "A + B", f"title of the list {lines_of(out)[1]!r}")

    # VB.NET: keys carry the module's qualified name.
    out = os.path.join(scratch, "shop.sud")
    lines = compare_golden(out, "Shop.sud") if run(out, os.path.join(fixtures, "Shop", "Shop.vbproj")) else []
    field_line(lines, "Shop.Customer.Save")

    # Stopped after phase 1: the information text, no file.
    out = os.path.join(scratch, "phase1.sud")
    document = run(out, "--phase1", group, expect_rc=1)
    check(not os.path.exists(out), "--phase1 wrote a file")
    check(document.get("saved") == "", f"saved {document.get('saved')!r}")
    texts = [e["text"] for e in document.get("errors", [])]
    check("Analyze a project and let the analysis to complete before saving it for Super Codrovan." in texts,
          f"errors {texts}")
    check(not [name for name in os.listdir(scratch) if name.endswith(".tmp")], "a temporary file was left")

    # A bad answer is refused before anything is analysed.
    result = subprocess.run([probe, "--save-sud", os.path.join(scratch, "x.sud"), "--sud-expose", "maybe", group],
                            capture_output=True)
    check(result.returncode == 2, f"--sud-expose maybe: exit {result.returncode}")

check.finish()
