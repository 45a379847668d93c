#!/usr/bin/env python3
"""Measures reports (the summary report unless --key names others) on a generated classic project.

usage: bench-summary.py PROBE FOLDER [--lines N] [--lines-per-file N] [--chain N] [--key KEY[,KEY...]]

The project of N lines (default 1,000,000; files of about 2000 lines unless --lines-per-file says
otherwise; with --chain its standard modules call one another in chains of that many files) is made
once under FOLDER (tools/generate-large-project.py), analysed by the analysis probe, which then writes
each report as a text file, one probe run per key. A row per key gives the files of the analysis, the
source lines (those the report counts where it has such a row, else the lines of the project's
files), the seconds of both analysis phases and the seconds the report took (the probe's "reports"
time), and the report's lines a second. Nothing is compared against a limit: the figures are for
reading."""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The row of a report that gives the source lines it went through.
LINES = {"Summary": r"^Source lines \(LINES\) +(\d+)", "Quality": r"^ *Total lines +(\d+)"}


def project_lines(folder):
    total = 0
    for path in glob.glob(os.path.join(folder, "*.*")):
        if not path.endswith(".vbp"):
            with open(path, "rb") as f:
                total += f.read().count(b"\r\n")
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--lines-per-file", type=int, default=2000)
    parser.add_argument("--chain", type=int, default=0)
    parser.add_argument("--key", default="Summary", help="report keys separated by commas")
    args = parser.parse_args()
    keys = [k for k in args.key.split(",") if k]

    name = f"bench-{args.lines}"
    if args.lines_per_file != 2000 or args.chain:
        name += f"-{args.lines_per_file}-per-file" + (f"-chain-{args.chain}" if args.chain else "")
    project = os.path.join(args.folder, name, "Bench.vbp")
    if not os.path.exists(project):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                        os.path.dirname(project), str(args.lines), "--lines-per-file", str(args.lines_per_file),
                        "--chain", str(args.chain)], check=True, stdout=sys.stderr)
    physical = project_lines(os.path.dirname(project))

    print(f"{'report':<26} {'files':>6} {'lines':>10} {'phase 1 s':>10} {'phase 2 s':>10} {'report s':>9} "
          f"{'lines/s':>12}")
    failed = False
    for key in keys:
        with tempfile.TemporaryDirectory(prefix="bench-summary-") as scratch:
            # Settings of its own, so that an option stored by the user never changes what is measured.
            env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="", LC_ALL="C.UTF-8", TZ="UTC")
            for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
                env[variable] = os.path.join(scratch, variable.lower())
                os.makedirs(env[variable], mode=0o700)
            out = os.path.join(scratch, "out")
            run = subprocess.run([args.probe, "--summary", "--report", key, "--format", "text", "--out", out,
                                  project], capture_output=True, env=env)
            if run.returncode != 0:
                raise SystemExit(f"bench: the probe failed on {project} with {key} (exit {run.returncode})")
            document = json.loads(run.stdout)
            with open(os.path.join(out, key + ".txt"), encoding="cp1252", errors="replace") as f:
                text = f.read()
        seconds = document["seconds"]
        found = re.search(LINES[key], text, re.M) if key in LINES else None
        lines = int(found.group(1)) if found else (0 if key in LINES else physical)
        failed |= lines == 0
        report = seconds.get("reports", 0)
        rate = lines / report if report > 0 else float("inf")
        print(f"{key:<26} {document['counts']['files']:>6,} {lines:>10,} {seconds['phase1']:>10.2f} "
              f"{seconds['phase2']:>10.2f} {report:>9.3f} {rate:>12,.0f}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
