#!/usr/bin/env python3
"""Measures the Find window's code search on a generated classic project.

usage: bench-find.py PROBE FOLDER [--lines N]

The project of N lines (default 1,000,000) is made once under FOLDER (tools/generate-large-project.py)
and analysed by the analysis probe once per search below, which times the search itself
("findSeconds"). A row per search gives the kind, the text, the hits and the source lines a second. Nothing is compared
against a limit: the figures are for reading."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEARCHES = [(4, "no such text"), (7, "no such text"), (4, "dim"), (6, "todo"), (5, "*(*)*")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", type=int, default=1_000_000)
    args = parser.parse_args()
    project = os.path.join(args.folder, f"bench-{args.lines}", "Bench.vbp")
    if not os.path.exists(project):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                        os.path.dirname(project), str(args.lines)], check=True, stdout=sys.stderr)
    with tempfile.TemporaryDirectory(prefix="bench-find-") as scratch:
        env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="", LC_ALL="C.UTF-8", TZ="UTC")
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env[variable] = os.path.join(scratch, variable.lower())
            os.makedirs(env[variable], mode=0o700)

        def run(*extra):
            done = subprocess.run([args.probe, "--summary", *extra, project], capture_output=True, env=env)
            if done.returncode != 0:
                raise SystemExit(f"bench: the probe failed on {project} (exit {done.returncode})")
            return json.loads(done.stdout)

        lines = args.lines
        print(f"{'kind':>4} {'text':<14} {'hits':>8} {'search s':>9} {'lines/s':>12}")
        for kind, text in SEARCHES:
            document = run("--find", str(kind), text)
            hits = sum(1 for row in document["find"] if row["location"] != "Not found")
            search = max(document["findSeconds"], 0.001)
            print(f"{kind:>4} {text:<14} {hits:>8} {search:>9.2f} {lines / search:>12,.0f}")


if __name__ == "__main__":
    main()
