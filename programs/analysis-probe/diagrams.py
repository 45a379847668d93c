#!/usr/bin/python3
"""Enterprise diagrams from the command line: the DOT text of every style on a two-project group
and on a folder without a project file, compared byte for byte with the golden files and counted
by gvpr (nodes, edges, cluster blocks, the comment that holds the title); the
cross-project option, a named start-list entry and the refused requests.

usage: diagrams.py PROBE FIXTURES   (FIXTURES: windows/diagrams/tests/fixtures)
       diagrams.py PROBE FIXTURES --update   (rewrites the golden files)
"""
import json
import os
import subprocess
import sys
import tempfile

probe, fixtures = sys.argv[1], sys.argv[2]
update = "--update" in sys.argv[3:]
golden = os.path.join(fixtures, "golden")
failures = []

# What gvpr counts in each golden file: nodes, edges and cluster blocks (the blocks of styles 10 and
# 17 stay empty: no form is shown, and recursion diagrams keep every node outside the blocks).
COUNTS = {
    "Calls": {0: (6, 4, 2), 1: (6, 4, 6), 2: (5, 3, 0), 3: (3, 1, 2), 4: (6, 3, 2), 5: (6, 3, 2), 6: (6, 0, 2),
              7: (6, 0, 2), 8: (6, 2, 2), 9: (6, 2, 2), 10: (0, 0, 2), 11: (13, 9, 0), 12: (13, 9, 6),
              13: (13, 4, 6), 14: (2, 1, 2), 15: (8, 6, 2), 16: (6, 4, 6), 17: (3, 3, 3)},
    # The one use across the projects: App's modHelp makes Lib's public class and calls it.
    "Calls-cross": {0: (6, 1, 2), 11: (13, 1, 0)},
    "Calls-start": {16: (6, 4, 6)},
    "Loose": {0: (2, 1, 0), 15: (3, 2, 0)},
}
# Prints the counts and the graph's comment; a cluster is a subgraph whose name starts "cluster".
GVPR_COUNT = (
    'BEG_G { graph_t s; int c = 0; for (s = fstsubg($G); s != NULL; s = nxtsubg(s)) '
    'if (s.name == "cluster*") c++; printf("%d %d %d\\n%s\\n", nNodes($G), nEdges($G), c, $G.comment); }')


def run(args, out):
    result = subprocess.run([probe, "--summary"] + args + ["--out", out], capture_output=True, text=True)
    return result


def check_run(name, source, args, styles):
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run([probe] + args + ["--format", "dot", "--out", out, os.path.join(fixtures, source)],
                                capture_output=True, text=True)
        if result.returncode != 0:
            failures.append(f"{name}: exit {result.returncode}: {result.stderr}")
            return
        document = json.loads(result.stdout)
        listed = [(r["key"], r["format"], r["error"]) for r in document["reports"]]
        expected = [(str(s), "dot", "") for s in styles]
        if listed != expected:
            failures.append(f"{name}: reports {listed}")
        for style in styles:
            path = os.path.join(out, f"{style}.dot")
            with open(path, "rb") as f:
                data = f.read()
            goldPath = os.path.join(golden, name, f"{style}.dot")
            if update:
                os.makedirs(os.path.dirname(goldPath), exist_ok=True)
                with open(goldPath, "wb") as f:
                    f.write(data)
                continue
            with open(goldPath, "rb") as f:
                if f.read() != data:
                    failures.append(f"{name}/{style}.dot differs from its golden file")
            # Graphviz reads it without a complaint (where tools/install-deps installed it).
            if os.path.exists("/usr/bin/dot"):
                canon = subprocess.run(["/usr/bin/dot", "-Tcanon", path], capture_output=True)
                if canon.returncode != 0 or canon.stderr:
                    failures.append(f"{name}/{style}.dot: dot says {canon.stderr!r}")
            if os.path.exists("/usr/bin/gvpr"):
                counted = subprocess.run(["/usr/bin/gvpr", GVPR_COUNT, path], capture_output=True)
                lines = counted.stdout.decode().split("\n")
                numbers = tuple(int(n) for n in lines[0].split()) if counted.returncode == 0 else ()
                if counted.stderr or numbers != COUNTS[name][style]:
                    failures.append(f"{name}/{style}.dot: gvpr counts {numbers} {counted.stderr!r}")
                # The title is the whole comment, however it is spelled (a quote stays inside it).
                title = data.split(b"\r\n")[1].decode()
                if len(lines) < 2 or not title.startswith('  comment="') or \
                        lines[1] != title[len('  comment="'):-2].replace('\\"', '"'):
                    failures.append(f"{name}/{style}.dot: comment {lines[1:2]} of {title!r}")
            # Every line ends with CR LF but the closing brace; the text is plain ASCII.
            if not data.endswith(b"\r\n}") or b"\n" in data.replace(b"\r\n", b"") or max(data) > 126:
                failures.append(f"{name}/{style}.dot: line ends or bytes")


check_run("Calls", "Calls/Calls.vbg", ["--diagram", "all"], range(18))
check_run("Calls-cross", "Calls/Calls.vbg", ["--diagram", "0,11", "--cross-project"], [0, 11])
check_run("Calls-start", "Calls/Calls.vbg", ["--diagram", "16", "--start", "App.Circle [2]"], [16])
check_run("Loose", "Loose", ["--diagram", "0,15"], [0, 15])

# Refused before anything is analysed.
with tempfile.TemporaryDirectory() as out:
    source = os.path.join(fixtures, "Calls", "Calls.vbg")
    for args in (["--diagram", "18", "--format", "dot"], ["--diagram", "1,x", "--format", "dot"],
                 ["--diagram", "0", "--format", "jpg"], ["--diagram", "0"],
                 ["--diagram", "0", "--format", "dot", "--report", "all"],
                 ["--start", "x", "--format", "dot"]):
        result = subprocess.run([probe] + args + ["--out", out, source], capture_output=True, text=True)
        if result.returncode != 2 or result.stdout:
            failures.append(f"{args}: exit {result.returncode}")
    if os.listdir(out):
        failures.append(f"refused requests wrote {os.listdir(out)}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
