#!/usr/bin/env python3
"""Measures a whole project web site with its report section on generated classic projects.

usage: bench-site.py PROBE FOLDER [--lines N[,N...]]

For each size (default 100,000 and 200,000 lines) the project is made once under FOLDER
(tools/generate-large-project.py) and the analysis probe writes the site as "Create reports" does
(--document source --format site --document-reports). A row per size gives the lines, the pages of
the site, the seconds of the analysis and of the whole run, the peak memory of the probe, and the
ratio of the time to that of the first size. Nothing is compared against a limit: the figures are
for reading."""
import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", default="100000,200000")
    args = parser.parse_args()
    print(f"{'lines':>8} {'pages':>7} {'analysis s':>11} {'total s':>9} {'peak MB':>9} {'time ratio':>11}")
    first = None
    for lines in (int(n) for n in args.lines.split(",")):
        project = os.path.join(args.folder, f"bench-site-{lines}", "Bench.vbp")
        if not os.path.exists(project):
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                            os.path.dirname(project), str(lines)], check=True, stdout=sys.stderr)
        with tempfile.TemporaryDirectory(prefix="bench-site-") as scratch:
            env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="", LC_ALL="C.UTF-8", TZ="UTC")
            for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
                env[variable] = os.path.join(scratch, variable.lower())
                os.makedirs(env[variable], mode=0o700)
            start = time.monotonic()
            run = subprocess.run([args.probe, "--summary", "--document", "source", "--format", "site",
                                  "--document-reports", "--out", os.path.join(scratch, "out"), project],
                                 capture_output=True, env=env)
            total = time.monotonic() - start
            if run.returncode != 0:
                raise SystemExit(f"bench: the probe failed on {project} (exit {run.returncode})")
            document = json.loads(run.stdout)
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
        first = first or total
        print(f"{lines:>8} {document.get('document', {}).get('pages', 0):>7} "
              f"{document['seconds']['total']:>11.2f} {total:>9.2f} {peak:>9.0f} {total / first:>11.2f}")


if __name__ == "__main__":
    main()
