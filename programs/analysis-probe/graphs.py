#!/usr/bin/python3
"""The graph kinds of the graph window, built by the probe's --graph option from the real analysis of
the graph fixtures ("Calls", "Shapes", "Three") and of a generated project whose Main calls 1500 Subs.

    graphs.py PROBE FIXTURES MAKE-WIDE
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES, MAKE_WIDE = sys.argv[1], sys.argv[2], sys.argv[3]
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name)
CALLS = os.path.join(FIXTURES, "Calls/Calls.vbp")
SHAPES = os.path.join(FIXTURES, "Shapes/Shapes.vbproj")
THREE = os.path.join(FIXTURES, "Three/Three.vbg")
NO_START = os.path.join(FIXTURES, "Three/NoStart.vbg")
RED, BLUE, BLACK, PURPLE, LIGHT_GREY, GREY = 0x0000FF, 0xFF0000, 0, 0xC000C0, 0xC0C0C0, 0xBBBBBB
DEFAULT = -2135180357  # the control's foreground colour
check = scriptsupport.Checks()


def graph(source, kind_root, *options):
    run = subprocess.run([PROBE, "--summary", "--graph", kind_root, *options, source], capture_output=True, env=ENV)
    if not check(run.returncode == 0, "%s %s exits %d: %s" % (kind_root, options, run.returncode, run.stderr[-400:])):
        return None
    return Graph(json.loads(run.stdout)["graph"])


class Graph:
    def __init__(self, data):
        self.data = data
        self.nodes = data["nodes"]
        self.links = data["links"]
        self.by_key = {n["key"]: n for n in self.nodes}

    def named(self, name):
        """The nodes whose text starts with the name (its first line), in collection order."""
        return [n for n in self.nodes if n["text"].split("\r\n")[0].split(" ")[0] == name]

    def one(self, name, x=None):
        found = [n for n in self.named(name) if x is None or n["x"] == x]
        check(len(found) == 1, "one node %s at %s in %s" % (name, x, [n["text"] for n in self.nodes]))
        return found[0] if found else {"key": "", "text": "", "x": None, "in": None, "out": None, "backColor": None}

    def link(self, a, b):
        found = [l for l in self.links if l["from"] == a["key"] and l["to"] == b["key"]]
        return found[0] if found else None

    def leaving(self, node):
        return [l for l in self.links if l["from"] == node["key"]]


# Procedures: a two-way call, a circle, the compressed texts, a hidden procedure, one level forward.
g = graph(CALLS, "1:A", "--levels", "3")
if g:
    a, b = g.one("A", 0), g.one("B", 1)
    link = g.link(a, b)
    check(link and link["foreColor"] == RED and link["direction"] == 2, "A to B red and two-way: %s" % link)
    check(b["x"] == 1 and not g.leaving(b) and b["out"] == 0, "B not expanded: %s" % b)
for compress, marker in ((False, " <circular>"), (True, " <circ>")):
    g = graph(CALLS, "1:C", "--levels", "3", "--direction", "2", *(["--compress"] if compress else []))
    if g:
        c3 = g.one("C", 3)
        check(c3["text"].endswith(marker), "C at column 3 ends in %r: %r" % (marker, c3["text"]))
        check(all(l["foreColor"] == PURPLE for l in g.links) and len(g.links) == 3, "the path is purple: %s" % g.links)
        check(all(("\r\n" in n["text"]) != compress for n in g.nodes), "module lines: %s" % [n["text"] for n in g.nodes])
g = graph(CALLS, "1:X", "--levels", "2", "--hide", "private")
if g:
    check(not g.named("P"), "P hidden")
    link = g.link(g.one("X", 0), g.one("Y", 1))
    check(link and link["foreColor"] == LIGHT_GREY, "X to Y light grey: %s" % link)
g = graph(CALLS, "1:A", "--levels", "1", "--direction", "2")
if g:
    root = g.one("A", 0)
    # Main calls A; B, which A calls back, is not counted on the left.
    check(root["in"] == 1 and min(n["x"] for n in g.nodes) == 0, "caller count, no left column: %s" % g.nodes)

# Files and the module-link kinds.
g = graph(CALLS, "0:modTwo", "--levels", "1", "--direction", "2")
if g:
    one = g.one("modOne", 1)
    link = g.link(g.one("modTwo", 0), one)
    check(link and link["foreColor"] == RED and link["direction"] == 2, "mutual dependency: %s" % link)
g = graph(CALLS, "0:modOne", "--levels", "1", "--direction", "2")
if g:
    # modTwo depends on modOne and on modCalls: the count leaves out modOne.
    check(g.one("modTwo", 1)["out"] == 1, "count without the file it came from: %s" % g.nodes)
g = graph(CALLS, "8:frmMain", "--levels", "3")
if g:
    check([n["text"] for n in g.nodes] == ["frmMain", "frmOrders", "frmItems"], "form show: %s" % g.nodes)
run = subprocess.run([PROBE, "--summary", "--graph", "8:modCalls", CALLS], capture_output=True, env=ENV)
check(run.returncode == 1 and b"frmMain" in run.stderr and b"  modCalls" not in run.stderr, "FormShow lists only forms")
g = graph(CALLS, "4:modCalls", "--levels", "3", "--direction", "2")
if g:
    check(g.one("modCalls", 3)["text"] == "modCalls <circular>", "control-flow circle: %s" % g.nodes)
    check(all(l["foreColor"] == BLACK for l in g.links), "no purple in a module-link kind: %s" % g.links)
g = graph(CALLS, "7:frmOrders", "--levels", "2", "--direction", "2")
if g:
    order, item = g.one("clsOrder", 1), g.one("clsItem", 2)
    check(g.link(g.one("frmOrders", 0), order)["foreColor"] == BLUE, "declares and instantiates: blue")
    link = g.link(order, item)
    check(link and link["foreColor"] == RED and link["direction"] == 2, "declare each other: %s" % link)
for kind in ("6", "7"):
    g = graph(SHAPES, kind + ":Canvas", "--levels", "2")
    if g:
        check(g.named("Circle") and not g.named("IDrawable"), "kind %s without interfaces: %s" % (kind, g.nodes))

# Inheritance.
for options, text in (((), "Vendor.Widgets.Control"), (("--compress",), "Control"), (("--hide", "binaries"), None)):
    g = graph(SHAPES, "2:Legacy (leaf)", *options)
    if g:
        named = [n for n in g.nodes if n["tag"] is None]
        if text is None:
            check(not named, "no base node with Hide binaries: %s" % g.nodes)
        elif check(len(named) == 1 and named[0]["text"] == text and named[0]["backColor"] == GREY,
                   "Legacy's base %s: %s" % (text, g.nodes)):
            check(g.link(named[0], g.one("Legacy", 0))["foreColor"] == BLUE, "Inherits in blue")
for options in ((), ("--hide", "binaries")):
    g = graph(SHAPES, "2:Square (leaf)", *options)
    if g:
        named = [n for n in g.nodes if n["tag"] is None]
        check(len(named) == 1 and named[0]["backColor"] == GREY, "unresolved Implements %s: %s" % (options, g.nodes))
        check(named and g.link(named[0], g.one("Square", 0))["foreColor"] == RED, "Implements in red")
g = graph(SHAPES, "2:Circle (leaf)")
if g:
    check(g.link(g.one("IDrawable", -1), g.one("Circle", 0))["foreColor"] == RED, "IDrawable to Circle red")
    check(g.link(g.one("Shape", -1), g.one("Circle", 0))["foreColor"] == BLUE, "Shape to Circle blue")

# Repeated nodes.
g = graph(CALLS, "1:Main", "--levels", "3", "--direction", "2")
if g:
    q3, q1 = g.one("Q", 3), g.one("Q", 1)
    check(q3["text"].endswith(" <See*") and not g.leaving(q3) and q3["out"] == 0, "Q at column 3: %s" % q3)
    check(q1["backColor"] == GREY, "Q at column 1 grey: %s" % q1)

# Projects.
g = graph(THREE, "3:")
if g:
    check(g.nodes[0]["key"] == "Proj2" and g.nodes[0]["text"] == "Two\r\nTwo.vbp", "project 2 first: %s" % g.nodes)
    check(sorted((l["from"], l["to"]) for l in g.links) == [("Proj2", "Proj1"), ("Proj2", "Proj3"), ("Proj3", "Proj1")],
          "project references: %s" % g.links)
g = graph(THREE, "3:", "--compress")
if g:
    check([n["text"] for n in g.nodes] == ["Two", "One", "Three"], "compressed projects: %s" % g.nodes)
g = graph(NO_START, "3:")
if g:
    check(g.nodes[0]["key"] == "Proj1" and g.nodes[0]["x"] == 0, "without a start-up project: %s" % g.nodes)

# The entries with number 0 give an empty graph without a message.
for source, kind_root, options in ((CALLS, "2:No Inherits or Implements detected", ()), (SHAPES, "8:No forms", ()),
                              (CALLS, "1:No procedures in call tree", ("--hide", "property"))):
    g = graph(source, kind_root, *options)
    if g:
        check(not g.nodes and not g.data["truncated"], "%s empty: %s" % (kind_root, g.nodes))

# The node limit on the generated project.
wide = os.path.join(WORK.name, "Wide")
subprocess.run([sys.executable, MAKE_WIDE, wide], check=True)
g = graph(os.path.join(wide, "Wide.vbp"), "1:Main", "--levels", "1", "--direction", "2")
if g:
    check(g.data["truncated"] and len(g.nodes) == 1001, "at most 1001 nodes: %d %s" % (len(g.nodes), g.data["truncated"]))
    check(len(g.links) == 1000, "the graph kept: %d links" % len(g.links))

# Bad options exit 2 before anything is analysed.
for options in (["--graph", "9:x"], ["--graph", "1"], ["--graph", "1:A", "--levels", "7"],
                ["--graph", "1:A", "--direction", "3"], ["--graph", "1:A", "--hide", "public"],
                ["--graph", "1:A", "--report", "all", "--format", "text", "--out", WORK.name]):
    run = subprocess.run([PROBE, *options, CALLS], capture_output=True, env=ENV)
    check(run.returncode == 2 and not run.stdout, "%s exits 2: %d" % (options, run.returncode))

check.finish()
