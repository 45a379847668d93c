#!/usr/bin/env python3
"""Measures the complete analysis (phase 1, phase 2, problems and metrics) at growing sizes.

usage: bench-analysis.py PROBE FOLDER [--lines N]... [--project FILE]...

For each N (default 100,000, 500,000 and 2,000,000) the generated classic project of N lines is
made once under FOLDER/bench-N (tools/generate-large-project.py) and analysed by the analysis
probe with --summary --metrics in a process of its own. Each row gives the lines analysed (the
physical lines of the source files that phase 1 reads), the
analysis seconds the probe reports, lines a second, the peak memory of the process and that peak
per million lines; each row after the first gives its ratio to the first (lines, seconds, memory),
so that a cost that grows faster than the size shows. Each FILE (a real project) gets a row of
its own, without ratios. Nothing is compared against a limit: the figures are for reading."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_SCRATCH = tempfile.TemporaryDirectory(prefix="bench-analysis-")


def private_environment():
    """Settings and data folders of the benchmark's own, so that a problem filter or an option stored
    by the user never changes what is measured."""
    env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="")
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        path = os.path.join(_SCRATCH.name, name.lower())
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    return env


def count_lines(probe, project):
    """Physical lines of the source files the analysis reads (those phase 1 gives lines), as a text
    editor counts them: the files come from a phase-1 run of the probe, so that a project whose
    sources lie in other folders counts them all."""
    env = private_environment()
    listing = subprocess.run([probe, "--phase1", project], check=True, capture_output=True, env=env).stdout
    total = 0
    for file in json.loads(listing)["files"]:
        if file.get("lines", 0) <= 0 or not os.path.isfile(file["path"]):
            continue
        with open(file["path"], "rb") as f:
            data = f.read()
        total += data.count(b"\n") + (1 if data and not data.endswith(b"\n") else 0)
    return total


def count_lines_apart(probe, project):
    """count_lines in a Python process of its own: a large listing read here would stay in this
    process's memory, and a child forked from it starts with that as its peak."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--count-lines", probe, project],
                         check=True, capture_output=True, text=True).stdout
    return int(out)


def generated(folder, lines):
    project = os.path.join(folder, f"bench-{lines}", "Bench.vbp")
    if not os.path.exists(project):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                        os.path.dirname(project), str(lines)], check=True, stdout=sys.stderr)
    return project


def measure(probe, project):
    """(analysis seconds, peak resident KB) of one probe run in a process of its own."""
    env = private_environment()
    child = subprocess.Popen([probe, "--summary", "--metrics", project], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=env)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise SystemExit(f"bench: the probe failed on {project} (exit {child.returncode})")
    seconds = json.loads(out)["seconds"]["total"]
    return seconds, usage.ru_maxrss  # KB on Linux


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--count-lines":
        print(count_lines(sys.argv[2], sys.argv[3]))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", type=int, action="append")
    parser.add_argument("--project", action="append", default=[])
    args = parser.parse_args()
    sizes = args.lines or [100_000, 500_000, 2_000_000]

    print(f"{'project':<40} {'lines':>10} {'seconds':>8} {'lines/s':>9} {'peak MB':>8} "
          f"{'MB/Mline':>9}  ratio to first (lines, time, memory)")
    first = None
    rows = [(f"generated {n:,}", generated(args.folder, n), True) for n in sizes]
    rows += [(os.path.basename(p), p, False) for p in args.project]
    for name, project, scaled in rows:
        lines = count_lines_apart(args.probe, project)
        seconds, peak_kb = measure(args.probe, project)
        peak_mb = peak_kb / 1024
        rate = lines / seconds if seconds > 0 else float("inf")
        per_million = peak_mb * 1_000_000 / lines if lines else 0
        ratio = ""
        if scaled:
            if first is None:
                first = (lines, seconds, peak_mb)
            else:
                ratio = (f"x{lines / first[0]:.2f}, x{seconds / first[1]:.2f}, "
                         f"x{peak_mb / first[2]:.2f}")
        print(f"{name[:40]:<40} {lines:>10,} {seconds:>8.2f} {rate:>9,.0f} {peak_mb:>8.0f} "
              f"{per_million:>9.0f}  {ratio}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
