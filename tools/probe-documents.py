#!/usr/bin/env python3
"""Records the documents the analysis probe prints, and compares two recordings.

A change that should only make the analysis faster or leaner must leave every document as it was,
apart from the seconds. This script keeps that promise checkable:

  probe-documents.py record BUILD OUT [PROJECT...]
      runs every CTest test of BUILD whose command runs the analysis probe (the probe fixtures;
      benchmarks left out),
      each in the tests' private environment, and writes its standard output to OUT/NAME.json;
      then runs the probe (with --metrics) on each PROJECT and writes OUT/project-N.json.
  probe-documents.py compare OLD NEW
      compares the documents of two recordings with their "seconds" removed; prints each document
      that differs or is missing and exits 1 when any does.

Scratch folder names (test-XXXXXX, cdv-XXXXXX) are replaced by one placeholder, since every run
makes its own. A recording keeps the source folder of its build (source-root), which compare reads
as one placeholder on each side, so that two checkouts in different folders compare; so are the
files' dates (DATEF), which a checkout sets. What a wrapper of the probe prints instead of a
document (peaks, sizes, growths, temporary paths) is compared with its numbers left out."""
import json
import os
import re
import subprocess
import sys

SCRATCH = re.compile(r"(test|cdv)-[A-Za-z0-9]{6}")
# Wrappers of the probe that print a line of their own name the peaks, sizes and growths they saw.
NUMBER = re.compile(r"\d+(\.\d+)?")
# and the folders Python's tempfile names (a prefix, then eight letters and digits).
PYTHON_TEMP = re.compile(r"-[a-z0-9_]{8}(?=/)")
DATEF = re.compile(r'"DATEF": [0-9.]+')


def probe_tests(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if any(os.path.basename(part) == "analysis-probe" for part in command):
            workdir, labels = None, []
            for prop in test.get("properties", []):
                if prop["name"] == "WORKING_DIRECTORY":
                    workdir = prop["value"]
                if prop["name"] == "LABELS":
                    labels = prop["value"]
            if "benchmark" not in labels:
                yield test["name"], command, workdir


def without_seconds(value):
    if isinstance(value, dict):
        return {k: without_seconds(v) for k, v in value.items() if k != "seconds"}
    if isinstance(value, list):
        return [without_seconds(v) for v in value]
    if isinstance(value, str):
        return SCRATCH.sub("test-SCRATCH", value)
    return value


def source_root(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    return None


def record(build, out, projects):
    os.makedirs(out, exist_ok=True)
    root = source_root(build)
    if root:
        with open(os.path.join(out, "source-root"), "w") as f:
            f.write(root + "\n")
    count = 0
    for name, command, workdir in probe_tests(build):
        result = subprocess.run(command, cwd=workdir, capture_output=True)
        with open(os.path.join(out, name + ".json"), "wb") as f:
            f.write(result.stdout)
        with open(os.path.join(out, name + ".status"), "w") as f:
            f.write(f"{result.returncode}\n")
        count += 1
    probe = os.path.join(build, "programs", "analysis-probe")
    env = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="")
    for index, project in enumerate(projects, 1):
        result = subprocess.run([probe, "--metrics", project], capture_output=True, env=env)
        with open(os.path.join(out, f"project-{index}.json"), "wb") as f:
            f.write(result.stdout)
        with open(os.path.join(out, f"project-{index}.status"), "w") as f:
            f.write(f"{result.returncode}\n")
        count += 1
    print(f"probe-documents: {count} documents in {out}")


def recorded_root(folder):
    try:
        with open(os.path.join(folder, "source-root"), encoding="utf-8") as f:
            return f.read().strip() or None
    except OSError:
        return None


def load(path, root):
    with open(path, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    if root:
        text = text.replace(json.dumps(root)[1:-1], "SOURCE").replace(root, "SOURCE")
    text = DATEF.sub('"DATEF": 0', text)
    try:
        return without_seconds(json.loads(text))
    except ValueError:
        return NUMBER.sub("-", PYTHON_TEMP.sub("-TEMP", SCRATCH.sub("test-SCRATCH", text)))


def compare(old, new):
    names = sorted((set(os.listdir(old)) | set(os.listdir(new))) - {"source-root"})
    roots = recorded_root(old), recorded_root(new)
    differing = 0
    for name in names:
        a, b = os.path.join(old, name), os.path.join(new, name)
        if not os.path.exists(a) or not os.path.exists(b):
            print(f"missing on one side: {name}")
            differing += 1
        elif load(a, roots[0]) != load(b, roots[1]):
            print(f"differs: {name}")
            differing += 1
    print(f"probe-documents: {len(names)} files compared, {differing} differ")
    return 1 if differing else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "record":
        record(argv[2], argv[3], argv[4:])
        return 0
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
