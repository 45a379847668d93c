#!/usr/bin/env python3
"""Measures reports (the summary report unless --key names others) on a generated classic project.

usage: bench-summary.py PROBE FOLDER [--lines N] [--key KEY[,KEY...]]

The project of N lines (default 1,000,000) is made once under FOLDER/bench-N
(tools/generate-large-project.py), analysed by the analysis probe, which then writes the reports as
text files. The row gives the source lines (those the summary or quality report counts, else the
generated lines), the seconds of both analysis phases and the seconds the reports took together
(the probe's "reports" time), the bytes they wrote and the lines a second. Nothing is compared
against a limit: the figures are for reading."""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The row of each report that gives the source lines it went through.
LINES = {"Summary": r"^Source lines \(LINES\) +(\d+)", "Quality": r"^ *Total lines +(\d+)"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--key", default="Summary")
    args = parser.parse_args()
    keys = args.key.split(",")

    project = os.path.join(args.folder, f"bench-{args.lines}", "Bench.vbp")
    if not os.path.exists(project):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                        os.path.dirname(project), str(args.lines)], check=True, stdout=sys.stderr)

    with tempfile.TemporaryDirectory(prefix="bench-summary-") as scratch:
        # Settings of its own, so that an option stored by the user never changes what is measured.
        env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="", LC_ALL="C.UTF-8", TZ="UTC")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env[name] = os.path.join(scratch, name.lower())
            os.makedirs(env[name], mode=0o700)
        out = os.path.join(scratch, "out")
        run = subprocess.run([args.probe, "--summary", "--report", args.key, "--format", "text", "--out", out,
                              project], capture_output=True, env=env)
        if run.returncode != 0:
            raise SystemExit(f"bench: the probe failed on {project} (exit {run.returncode})")
        seconds = json.loads(run.stdout)["seconds"]
        written = 0
        lines = args.lines
        for key in keys:
            with open(os.path.join(out, key + ".txt"), encoding="cp1252") as f:
                text = f.read()
            written += len(text.encode("cp1252", "replace"))
            if key in LINES:
                found = re.search(LINES[key], text, re.M)
                lines = int(found.group(1)) if found else 0
    report = seconds.get("reports", 0)
    rate = lines / report if report > 0 else float("inf")
    print(f"{'reports':<24} {'lines':>10} {'phase 1 s':>10} {'phase 2 s':>10} {'report s':>9} {'bytes':>11} "
          f"{'lines/s':>12}")
    print(f"{args.key:<24} {lines:>10,} {seconds['phase1']:>10.2f} "
          f"{seconds['phase2']:>10.2f} {report:>9.3f} {written:>11,} {rate:>12,.0f}")
    return 0 if lines > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
