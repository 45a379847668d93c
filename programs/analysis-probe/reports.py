#!/usr/bin/python3
"""Reports from the command line on the shared fixture projects, checked by an independent reader
(Python's csv module).

    reports.py PROBE FIXTURES [--regenerate]

FIXTURES is testsupport/fixtures; its expected/ folder holds the CSV files the reports must write
(with --regenerate they are written anew, for one reviewed diff after a fixture changed).
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
REGENERATE = "--regenerate" in sys.argv[3:]
KEYS = ["ProblemsByLocation", "Dictionary", "MetricsP"]
INPUTS = {
    "Inventory": ("Inventory/Inventory.vbg", ["Gr\u00f6\u00dfe", "Pr\u00fcfsumme"]),
    "Ledger": ("Ledger/Ledger.sln", ["W\u00e4hrung"]),
}
# The C locale: "." decimal, no thousands separator, "," between cells, month/day/year dates.
ENV = dict(os.environ, LC_ALL="C")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def probe(*args):
    run = subprocess.run([PROBE, *args], capture_output=True, env=ENV)
    document = json.loads(run.stdout.decode("utf-8")) if run.returncode in (0, 1) and run.stdout else None
    return run.returncode, document, run.stderr.decode("utf-8", "replace")


def decode(data):
    # ANSI unless a character does not fit, then UTF-8 with its byte-order mark.
    return data[3:].decode("utf-8") if data.startswith(b"\xef\xbb\xbf") else data.decode("cp1252")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


with tempfile.TemporaryDirectory() as scratch:
    for name, (entry, names) in INPUTS.items():
        entry = os.path.join(FIXTURES, entry)
        first = os.path.join(scratch, name, "first")
        status, document, err = probe("--report", ",".join(KEYS), "--format", "csv", "--out", first,
                                      "--now", "2024-05-01", entry)
        if not check(status == 0 and document, f"{name}: csv run exits {status}: {err}"):
            continue
        listed = document.get("reports", [])
        check([r["key"] for r in listed] == KEYS, f"{name}: reports listed {listed}")
        texts = ""
        for report in listed:
            key = report["key"]
            path = os.path.join(first, key + ".csv")
            check(report["path"] == path and report["format"] == "csv" and report["error"] == "",
                  f"{name}: {report}")
            data = read_bytes(path)
            check(report["bytes"] == len(data), f"{name}/{key}: {report['bytes']} bytes listed, {len(data)} written")
            text = decode(data)
            texts += text
            rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=","))
            check(any(len(row) > 1 for row in rows), f"{name}/{key}: no table rows")
            check(all(line == "" or line.startswith('"') or '"' not in line for line in text.split("\r\n")),
                  f"{name}/{key}: a plain line holds a quote")
            expected = os.path.join(FIXTURES, "expected", name, key + ".csv")
            if REGENERATE:
                os.makedirs(os.path.dirname(expected), exist_ok=True)
                with open(expected, "wb") as f:
                    f.write(data)
            else:
                check(os.path.exists(expected) and read_bytes(expected) == data,
                      f"{name}/{key}: differs from {expected}")
        for n in names:
            check(n in texts, f"{name}: the name {n} is not in the reports")
        # Two runs with the same clock write the same bytes.
        second = os.path.join(scratch, name, "second")
        status, _, err = probe("--report", ",".join(KEYS), "--format", "csv", "--out", second,
                               "--now", "2024-05-01", entry)
        for key in KEYS:
            check(status == 0 and read_bytes(os.path.join(first, key + ".csv")) ==
                  read_bytes(os.path.join(second, key + ".csv")), f"{name}/{key}: a rerun differs")
        # A rerun into the same folder replaces the files, as if they had not been there.
        status, _, err = probe("--report", ",".join(KEYS), "--format", "csv", "--out", first,
                               "--now", "2024-05-01", entry)
        for key in KEYS:
            check(status == 0 and read_bytes(os.path.join(first, key + ".csv")) ==
                  read_bytes(os.path.join(second, key + ".csv")), f"{name}/{key}: a rerun into the folder differs")
        check(sorted(os.listdir(first)) == sorted(k + ".csv" for k in KEYS), f"{name}: {os.listdir(first)}")

    inventory = os.path.join(FIXTURES, "Inventory/Inventory.vbg")
    # The plain text file: the screen document's text, its footer with the report clock's date.
    folder = os.path.join(scratch, "text")
    status, document, err = probe("--report", "MetricsP", "--format", "text", "--out", folder, "--now",
                                  "2024-05-01T10:00:00", inventory)
    if check(status == 0 and document, f"text run exits {status}: {err}"):
        text = decode(read_bytes(os.path.join(folder, "MetricsP.txt")))
        lines = text.split("\r\n")
        check(lines[:4] == ["_" * 80, "", "Procedural metrics report - Inventory", "_" * 80], f"text: {lines[:4]}")
        check(lines[-2:] == ["Codrovan v10.3.02 (05/01/2024) Inventory v1.2", ""], f"text: {lines[-3:]}")
        check(document["reports"][0]["error"] == "", f"text: {document['reports']}")

    # "all": every key whose condition holds; after phase 1 only the Dictionary.
    for extra, keys in (([], ["Dictionary", "ProblemsByLocation", "MetricsP"]), (["--phase1"], ["Dictionary"])):
        status, document, err = probe("--report", "all", "--format", "csv", "--out",
                                      os.path.join(scratch, "all" + "".join(extra)), *extra, inventory)
        check(document and [r["key"] for r in document["reports"]] == keys, f"all {extra}: {document and document['reports']}")

    # An unknown key or format exits 2 before anything is analysed or written.
    for args in (["--report", "Nonsense", "--format", "csv"], ["--report", "MetricsP", "--format", "doc"]):
        folder = os.path.join(scratch, "refused")
        status, document, err = probe(*args, "--out", folder, inventory)
        check(status == 2 and not os.path.exists(folder), f"{args}: exits {status}")

    # A folder that cannot be made (below a file, whoever runs the test): every key is listed with
    # its error, the run goes on and exits 1.
    blocker = os.path.join(scratch, "blocker")
    with open(blocker, "w") as f:
        f.write("x")
    status, document, err = probe("--report", ",".join(KEYS), "--format", "csv", "--out",
                                  os.path.join(blocker, "out"), inventory)
    if check(status == 1 and document, f"unwritable: exits {status}: {err}"):
        reports = document["reports"]
        check([r["key"] for r in reports] == KEYS and all(r["error"].startswith("Failed to save to " + os.path.join(blocker, "out"))
                                                            and r["bytes"] == 0 for r in reports),
              f"unwritable: {reports}")
    # A format whose device is not built yet names itself in each key's error.
    status, document, err = probe("--report", "MetricsP", "--format", "pdf", "--out",
                                  os.path.join(scratch, "pdf"), inventory)
    check(status == 1 and document and document["reports"][0]["error"] == "PDF file output is not available in this version.",
          f"pdf: {document and document['reports']}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
