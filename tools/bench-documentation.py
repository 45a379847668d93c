#!/usr/bin/env python3
"""Measures the source document (full source with links, problems and call lists) of generated
classic projects as one HTML page and as one PDF file.

usage: bench-documentation.py PROBE FOLDER [--lines N]

Projects of N lines (default 100,000) and of 2N lines are made once under FOLDER
(tools/generate-large-project.py). The probe analyses each and writes the document; a row per
project and format gives the lines, the seconds the document took (the probe's "reports" time),
the peak memory of the whole run (GNU time), the size of the output and the ratio of the 2N-line
time to the N-line time. Nothing is compared against a limit: the figures are for reading."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def project(folder, lines):
    path = os.path.join(folder, f"doc-bench-{lines}", "Bench.vbp")
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                        os.path.dirname(path), str(lines)], check=True, stdout=sys.stderr)
    return path


def run(probe, entry, fmt):
    with tempfile.TemporaryDirectory(prefix="bench-documentation-") as scratch:
        env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="", LC_ALL="C.UTF-8", TZ="UTC")
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env[variable] = os.path.join(scratch, variable.lower())
            os.makedirs(env[variable], mode=0o700)
        memory = os.path.join(scratch, "memory")
        out = os.path.join(scratch, "out")
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", memory, probe, "--summary", "--document", "source",
                               "--format", fmt, "--out", out, "--problems", "--calls", entry],
                              capture_output=True, env=env)
        if done.returncode != 0:
            raise SystemExit(f"bench: the probe failed on {entry} ({fmt}, exit {done.returncode})")
        document = json.loads(done.stdout)
        size = os.path.getsize(document["document"]["file"])
        with open(memory) as f:
            peak = int(f.read().split()[-1])
        return document["seconds"].get("reports", 0), peak, size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", type=int, default=100_000)
    args = parser.parse_args()
    print(f"{'format':<6} {'lines':>8} {'document s':>11} {'peak MB':>8} {'output MB':>10} {'ratio':>6}")
    for fmt in ("html", "pdf"):
        first = None
        for lines in (args.lines, 2 * args.lines):
            seconds, peak, size = run(args.probe, project(args.folder, lines), fmt)
            ratio = f"{seconds / first:6.2f}" if first else ""
            first = first or seconds
            print(f"{fmt:<6} {lines:>8} {seconds:>11.2f} {peak / 1024:>8.0f} {size / 1048576:>10.1f} {ratio:>6}",
                  flush=True)


if __name__ == "__main__":
    main()
