#!/usr/bin/env python3
"""Measures the item lists window's refresh on a generated classic project.

usage: bench-things.py PROBE FOLDER [--lines N]

The project of N lines (default 1,000,000) is made once under FOLDER (tools/generate-large-project.py)
and analysed by the analysis probe once per style, which times the list's fill with the boxes a new
window has ("thingsSeconds"). A row per style gives the rows listed and the seconds. Nothing is
compared against a limit: the figures are for reading."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STYLES = ["variables, constants, parameters", "procedures", "data types", "modules"]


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
    with tempfile.TemporaryDirectory(prefix="bench-things-") as scratch:
        env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="", LC_ALL="C.UTF-8", TZ="UTC")
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env[variable] = os.path.join(scratch, variable.lower())
            os.makedirs(env[variable], mode=0o700)
        print(f"{'style':<34} {'rows':>9} {'fill s':>7}")
        for style, name in enumerate(STYLES):
            done = subprocess.run([args.probe, "--summary", "--things", str(style), project],
                                  capture_output=True, env=env)
            if done.returncode != 0:
                raise SystemExit(f"bench: the probe failed on {project} (exit {done.returncode})")
            document = json.loads(done.stdout)
            print(f"{name:<34} {len(document['things']):>9,} {document['thingsSeconds']:>7.2f}")


if __name__ == "__main__":
    main()
