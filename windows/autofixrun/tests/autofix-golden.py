#!/usr/bin/python3
"""Auto-fix of a fixture system through the probe: the output tree equals the golden tree byte for
byte, the inputs are unchanged, and the probe analyses the output again with the same files, none
missing. usage: autofix-golden.py PROBE FIXTURES GOLDEN CASE INPUT [--update]"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

probe, fixtures, golden, case, rel_input = sys.argv[1:6]
update = "--update" in sys.argv[6:]
case_root = os.path.join(fixtures, case)
golden_root = os.path.join(golden, "autofix-" + case)
env = dict(os.environ, LC_ALL="C.UTF-8")


def tree(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


def analyse(args):
    run = subprocess.run([probe] + args, capture_output=True, env=env)
    if run.returncode != 0:
        sys.exit("probe %s exited %d: %s" % (args, run.returncode, run.stderr.decode(errors="replace")))
    return json.loads(run.stdout)


def digest(files):
    return {name: hashlib.sha256(data).hexdigest() for name, data in files.items()}


before = digest(tree(case_root))
with tempfile.TemporaryDirectory() as scratch:
    dest = os.path.join(scratch, "out")
    first = analyse(["--autofix", dest, "--now", "2026-01-15", os.path.join(case_root, rel_input)])
    if first["autofix"]["messages"] != ["Auto-fix completed."]:
        sys.exit("closing messages: %s" % first["autofix"]["messages"])
    written = tree(dest)
    if update:
        import shutil
        shutil.rmtree(golden_root, ignore_errors=True)
        shutil.copytree(dest, golden_root)
    expected = tree(golden_root)
    if sorted(written) != sorted(expected):
        sys.exit("files written %s, expected %s" % (sorted(written), sorted(expected)))
    for name in expected:
        if written[name] != expected[name]:
            sys.exit("%s differs from the golden file" % name)
    if digest(tree(case_root)) != before:
        sys.exit("auto-fix changed its input")
    # The copy is a system of its own: the same files, found where the project files say.
    second = analyse([os.path.join(dest, rel_input)])
    names = lambda doc, root: sorted(os.path.relpath(f["path"], root) for f in doc["files"])
    if names(first, case_root) != names(second, dest):
        sys.exit("files of the copy %s, of the input %s" % (names(second, dest), names(first, case_root)))
    # A module shared from beside the project is read from outside its folder, and without mono's
    # reference assemblies the framework references are not found: both are listed, and neither is
    # an error of the copy.
    notes = ("File read from outside the project folder: ", "Referenced .NET assemblies not found: ")
    errors = [e for e in second["errors"] if not e["text"].startswith(notes)]
    if errors:
        sys.exit("errors analysing the copy: %s" % errors)
print("ok", case, len(written), "files")
