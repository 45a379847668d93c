#!/usr/bin/python3
"""The summary report of a VB3 project whose form was saved in binary form, through the probe.

    summary.py PROBE

The project is written here as the VB3 environment saves it: a .MAK naming a text module and a form
saved as binary (a file that starts with the bytes FF CC and the form's name at offset 15), CR LF
and Windows-1252. The report must count the binary form, say that binary files are not analysed and
give the VB3 limit of procedures, modules and forms."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE = sys.argv[1]
check = scriptsupport.Checks()
failures = check.failures


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


with tempfile.TemporaryDirectory() as scratch:
    project = os.path.join(scratch, "Till")
    os.makedirs(project)
    crlf = lambda lines: "".join(line + "\r\n" for line in lines).encode("cp1252")  # noqa: E731
    write(os.path.join(project, "TILL.MAK"),
          crlf(["TILL.BAS", "MAIN.FRM", "ProjWinSize=152,402,248,215", "ProjWinShow=2", 'Title="TILL"',
                'ExeName="TILL.EXE"']))
    write(os.path.join(project, "TILL.BAS"),
          crlf(["Option Explicit", "", "Global gTotal As Currency", "", "Sub Main ()", "    gTotal = 0",
                "    frmMain.Show", "End Sub", "", "Function Rounded (ByVal Amount As Currency) As Currency",
                "    Rounded = Int(Amount * 100 + .5) / 100", "End Function"]))
    name = b"frmMain"
    form = bytearray(b"\xff\xcc\x44\x00\x01" + b"\x00" * 9) + bytes([len(name)]) + name + b"\x00" * 40
    write(os.path.join(project, "MAIN.FRM"), bytes(form))

    env = scriptsupport.private_environment(scratch)
    out = os.path.join(scratch, "out")
    for extra in ([], ["--phase1"]):
        run = subprocess.run([PROBE, "--report", "Summary", "--format", "text", "--out", out, "--now",
                              "2026-01-15T10:00:00", *extra, os.path.join(project, "TILL.MAK")],
                             capture_output=True, env=env)
        check(run.returncode in (0, 1), f"{extra}: exits {run.returncode}: {run.stderr.decode('utf-8', 'replace')}")
        path = os.path.join(out, "Summary.txt")
        if not os.path.exists(path):
            failures.append(f"{extra}: no report written")
            continue
        # A report a person reads here: UTF-8, lines ended by LF.
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        check("\r" not in text, f"{extra}: a CR in the text report")
        check(re.search(r"^VB version\(s\) +VB3$", text, re.M), f"{extra}: the version")
        check(re.search(r"^Files saved as binary +1\nBinary files are not analyzed\.$", text, re.M),
              f"{extra}: the binary form")
        check(re.search(r"^Procedures \+ modules \+ forms: 2 \(max 5200\)$", text, re.M),
              f"{extra}: the VB3 limit")
        check(("Dead procedures" in text) == (not extra), f"{extra}: dead procedures only after phase 2")
        if failures:
            sys.stdout.write(text)

check.finish()
