#!/usr/bin/python3
"""MHT archives and HTML sites from the command line on the shared fixture projects, read back by
devices/formats/tests/multifile-check.py: the email package and html5lib for each archive (chromium renders
the first one), html5lib, html.parser and PIL for each site folder.

    reports-multifile.py PROBE FIXTURES CHECKER
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES, CHECKER = sys.argv[1], sys.argv[2], sys.argv[3]
KEYS = ["ProblemsByLocation", "Dictionary", "MetricsP"]
INPUTS = {"Inventory": "Inventory/Inventory.vbg", "Ledger": "Ledger/Ledger.sln"}
ENV = dict(os.environ, LC_ALL="C")
check = scriptsupport.Checks()


def read(*args):
    run = subprocess.run(["/usr/bin/python3", CHECKER, *args], capture_output=True, env=ENV, timeout=300)
    check(run.returncode == 0, f"{args}: checker exits {run.returncode}: {run.stderr[-300:]!r}")
    return run.stdout.decode("utf-8").splitlines()


with tempfile.TemporaryDirectory() as scratch:
    rendered = False
    for name, entry in INPUTS.items():
        for fmt in ("mht", "site"):
            out = os.path.join(scratch, name, fmt)
            run = subprocess.run([PROBE, "--report", ",".join(KEYS), "--format", fmt, "--out", out, "--now",
                                  "2024-05-01", os.path.join(FIXTURES, entry)], capture_output=True, env=ENV)
            document = json.loads(run.stdout.decode("utf-8")) if run.stdout else None
            if not check(run.returncode == 0 and document, f"{name} {fmt}: exits {run.returncode}: {run.stderr!r}"):
                continue
            listed = document.get("reports", [])
            check([r["key"] for r in listed] == KEYS, f"{name} {fmt}: reports listed {listed}")
            for report in listed:
                key = report["key"]
                path = os.path.join(out, key + (".mht" if fmt == "mht" else ""))
                check(report["path"] == path and report["error"] == "" and report["bytes"] > 0,
                      f"{name} {fmt}: {report}")
                if fmt == "mht":
                    lines = read("mht", path, *([] if rendered else ["--dom"]))
                    subject = lines[0] if lines else ""
                    check(subject.startswith("subject: ") and len(subject) > 9, f"{name}/{key}: {subject}")
                    parts = [line for line in lines if line.startswith("part ")]
                    check(parts == ["part image/gif file://mht/codrovan.gif gif=48x48",
                                    "part text/html file://mht/report.html bom=yes errors=0",
                                    "part text/css file://mht/report.css"], f"{name}/{key}: parts {parts}")
                    if not rendered:
                        title = subject[len("subject: "):]
                        check(any(line.startswith("dom: " + title) for line in lines),
                              f"{name}/{key}: chromium shows {[l for l in lines if l.startswith('dom: ')][:3]}")
                        rendered = True
                else:
                    lines = read("site", path)
                    check(lines == ["files: Report.hhp Start.html codrovan.gif report.css",
                                    "page Start.html errors=0 css=yes home=no", "gif: GIF 48x48"],
                          f"{name}/{key}: site {lines}")
                    project = open(os.path.join(path, "Report.hhp"), "rb").read()
                    check(project.endswith(b"\r\n\r\n[FILES]\r\nStart.html") and b"Index file=" not in project,
                          f"{name}/{key}: project ends {project[-60:]!r}")

check.finish()
