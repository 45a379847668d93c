#!/usr/bin/env python3
"""tools/check-includes on crafted trees: a tree whose links follow the folder list passes; a link to
a later folder, a ui link to a later folder, a test linking a library above its own, a name in the
list that is no folder and a library missing from the list each fail with their message; an include
of a header of a library that is not declared still fails. Top folders: a sub-folder listed apart
from its top folder, two top folders that link each other and a cycle of top folders fail, the
cycle named.

usage: check-includes-test.py CHECK-INCLUDES
"""
import os
import subprocess
import sys
import tempfile

check = sys.argv[1]


def tree(base, folders, libs, files=None):
    """Writes a source tree: the top list of folders, one codrovan_library call per folder."""
    os.makedirs(base)
    with open(os.path.join(base, "CMakeLists.txt"), "w") as f:
        f.write("set(CODROVAN_FOLDERS\n  " + " ".join(folders) + ")\n")
    for folder, call in libs.items():
        os.makedirs(os.path.join(base, folder), exist_ok=True)
        with open(os.path.join(base, folder, "CMakeLists.txt"), "w") as f:
            f.write(f"codrovan_library({call})\n")
    for path, text in (files or {}).items():
        os.makedirs(os.path.dirname(os.path.join(base, path)), exist_ok=True)
        with open(os.path.join(base, path), "w") as f:
            f.write(text)


good = {"low": "low", "mid": "mid DEPENDS codrovan_low", "high": "high DEPENDS codrovan_mid codrovan_low"}
cases = [
    # name, folders, libraries, files, expected exit, expected text
    ("in order", ["low", "mid", "high"], good, {}, 0, "every link down the folder list"),
    ("later folder", ["low", "mid", "high"], dict(good, low="low DEPENDS codrovan_high"), {}, 1,
     "low: low links codrovan_high of a later folder (high)"),
    ("later ui", ["low", "mid", "high"], dict(good, mid="mid DEPENDS codrovan_low UI_DEPENDS codrovan_high_ui"), {}, 1,
     "mid: mid ui links codrovan_high_ui of a later folder (high)"),
    ("test above", ["low", "mid", "high"], dict(good, low="low TEST_DEPENDS codrovan_high"), {}, 1,
     "low: the tests of low link codrovan_high, a library above their own (high)"),
    ("test below", ["low", "mid", "high"], dict(good, high="high DEPENDS codrovan_mid TEST_DEPENDS codrovan_low"), {}, 0,
     "every link down"),
    ("no folder", ["low", "paper", "mid", "high"], good, {}, 1,
     "the folder list names paper, which is no folder with a CMakeLists.txt"),
    ("unlisted", ["low", "high"], good, {}, 1, "mid: the library mid is not in the folder list"),
    ("sub-folders", ["low", "mid", "high/core", "high"],
     dict(good, **{"high/core": "high_core DEPENDS codrovan_low", "high": "high DEPENDS codrovan_high_core codrovan_mid"}),
     {}, 0, "every link down"),
    # A sub-folder listed apart from its top folder, even with every library link down the list.
    ("sub-folder apart", ["low", "high/core", "mid", "high"],
     dict(good, **{"high/core": "high_core DEPENDS codrovan_low", "mid": "mid DEPENDS codrovan_high_core"}), {}, 1,
     "the folder list names high apart from the rest of high/"),
    # Two top folders that link each other through their sub-folders, and a cycle of three.
    ("pair of top folders", ["low", "mid/a", "mid/b", "high/a", "high"],
     dict(good, **{"mid/a": "mid_a DEPENDS codrovan_low", "mid/b": "mid_b DEPENDS codrovan_high_a",
                   "high/a": "high_a DEPENDS codrovan_low", "high": "high DEPENDS codrovan_mid_a"}), {}, 1,
     "high/ and mid/ link each other (high links codrovan_mid_a; mid_b links codrovan_high_a)"),
    ("cycle of top folders", ["low", "mid", "high"],
     dict(good, low="low DEPENDS codrovan_high"), {}, 1,
     "the top folders form a cycle: high/ -> low/ -> high/"),
    ("cycle of three", ["c", "a", "b"],
     {"a": "a DEPENDS codrovan_b", "b": "b DEPENDS codrovan_c", "c": "c DEPENDS codrovan_a"}, {}, 1,
     "the top folders form a cycle: a/ -> b/ -> c/ -> a/"),
    ("undeclared include", ["low", "mid", "high"], good,
     {"low/A.h": "", "mid/B.h": '#include "low/A.h"\n', "low/C.cpp": '#include "mid/B.h"\n'}, 1,
     "low/C.cpp: includes mid/B.h of codrovan_mid, which low does not declare"),
    # A test header of a lower folder that includes a header of a higher one brings that link
    # into every test program that includes it.
    ("through a test header", ["low", "mid", "high"], dict(good, low="low TEST_DEPENDS codrovan_high"),
     {"high/H.h": "", "low/tests/T.h": '#include "high/H.h"\n', "mid/tests/MTest.cpp": '#include "low/tests/T.h"\n'}, 1,
     "mid/tests/MTest.cpp: includes high/H.h (through low/tests/T.h) of codrovan_high, which the tests of mid do not link"),
]
failed = 0
with tempfile.TemporaryDirectory() as scratch:
    env = dict(os.environ, CODROVAN_CHECK_NO_EXCEPTIONS="1")
    for i, (name, folders, libs, files, status, text) in enumerate(cases):
        base = os.path.join(scratch, str(i))
        tree(base, folders, libs, files)
        done = subprocess.run([sys.executable, check, base], capture_output=True, text=True, env=env)
        if done.returncode != status or text not in done.stdout:
            print(f"FAIL {name}: exit {done.returncode} (expected {status}), output:\n{done.stdout}{done.stderr}")
            failed += 1
print(f"{len(cases) - failed} of {len(cases)} trees checked as expected")
sys.exit(1 if failed else 0)
