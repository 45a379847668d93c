#!/usr/bin/python3
"""PDF reports from the command line on the shared fixture project Inventory, read back by qpdf and
poppler: each file passes qpdf --check, names the program as its creator, and pdftotext finds the
headings and cells of the same report as plain text in their order (words compared without regard
to case, the text report's rules and the volatile free-memory figure left out). A rerun with the same
clock writes the same bytes (but for the status report, which shows the free memory).

    reports-pdf.py PROBE FIXTURES
"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
KEYS = ["Status", "ProblemsByLocation"]
ENTRY = os.path.join(FIXTURES, "Inventory", "Inventory.vbg")
ENV = dict(os.environ, LC_ALL="C")
check = scriptsupport.Checks()


def run_probe(out, fmt):
    return subprocess.run([PROBE, "--report", ",".join(KEYS), "--format", fmt, "--out", out, "--now",
                           "2024-05-01T10:20:30", ENTRY], capture_output=True, env=ENV, timeout=600)


def words(text):
    return [w for w in re.split(r"\s+", text.lower()) if w]


def text_report_words(path):
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8").split("\n")
    kept = []
    for line in lines:
        if re.fullmatch(r"\s*[_~=-]*\s*", line) or "memory free" in line.lower():
            continue
        kept.extend(words(line))
    return kept


def missing_in_order(expected, found):
    """The first expected word that is not found after the ones before it, else None."""
    at = 0
    for i, w in enumerate(expected):
        while at < len(found) and found[at] != w:
            at += 1
        if at == len(found):
            return i, w
        at += 1
    return None


with tempfile.TemporaryDirectory() as scratch:
    out = os.path.join(scratch, "pdf")
    run = run_probe(out, "pdf")
    document = json.loads(run.stdout.decode("utf-8")) if run.stdout else None
    if check(run.returncode == 0 and document, f"exits {run.returncode}: {run.stderr!r}"):
        plain = os.path.join(scratch, "text")
        check(run_probe(plain, "text").returncode == 0, "the text reports fail")
        listed = document.get("reports", [])
        check([r["key"] for r in listed] == KEYS, f"reports listed {listed}")
        for report in listed:
            key = report["key"]
            path = os.path.join(out, key + ".pdf")
            check(report["path"] == path and report["format"] == "pdf" and report["error"] == "", f"{report}")
            check(report["bytes"] == os.path.getsize(path), f"{key}: {report['bytes']} bytes listed")
            qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
            check(qpdf.returncode == 0, f"{key}: qpdf --check: {qpdf.stdout}{qpdf.stderr}")
            info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
            check(re.search(r"Creator: +Codrovan v\d+\.\d+\.\d\d\n", info), f"{key}: {info}")
            text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True).stdout.decode("utf-8")
            expected = text_report_words(os.path.join(plain, key + ".txt"))
            check(len(expected) > 20, f"{key}: the text report has {len(expected)} words")
            missing = missing_in_order(expected, words(text))
            check(missing is None, f"{key}: word {missing} of the text report is not in the PDF text in order")
        again = os.path.join(scratch, "again")
        check(run_probe(again, "pdf").returncode == 0, "the rerun fails")
        for key in KEYS[1:]:  # the status report shows the free memory of the moment
            with open(os.path.join(out, key + ".pdf"), "rb") as a, open(os.path.join(again, key + ".pdf"), "rb") as b:
                check(a.read() == b.read(), f"{key}: a rerun with the same clock writes other bytes")

check.finish()
