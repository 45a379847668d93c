#!/usr/bin/python3
"""Enterprise diagrams exported as Visio XML drawings from the command line (--format vdx), with the
template beside the program: ElementTree finds one shape per node of the DOT text, named by the node's
ID and holding its label, the connectors of the links glued to those shapes, and the document's
properties; vsd2text (libvisio-tools) prints every label and vsd2xhtml converts the drawing, where they
are installed. A drawing that cannot be written is listed with its error, and an old file stays.

usage: diagram-visio.py PROBE FIXTURES   (FIXTURES: windows/diagrams/tests/fixtures)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

probe, fixtures = sys.argv[1], sys.argv[2]
source = os.path.join(fixtures, "Calls", "Calls.vbg")
golden = os.path.join(fixtures, "golden", "Calls")
NS = "{http://schemas.microsoft.com/visio/2003/core}"
STYLES = [3, 4, 11]
failures = []


def fail(text):
    failures.append(text)


def run(out, styles=STYLES):
    return subprocess.run([probe, "--diagram", ",".join(map(str, styles)), "--format", "vdx", "--out", out,
                           "--now", "2026-12-17T08:30:00", source], capture_output=True, text=True)


def golden_nodes(style):
    """The nodes (ID: label lines) and links (from, to) of the style's DOT text."""
    with open(os.path.join(golden, f"{style}.dot"), encoding="ascii") as f:
        text = f.read()
    nodes = {m.group(1): [line for line in re.split(r"\\[nlr]", m.group(2).replace('\\"', '"')) if line]
             for m in re.finditer(r'^    (-?\d+) \[label="((?:[^"\\]|\\.)*)"', text, re.M)}
    links = []
    # A pair of opposite links is one line of the DOT text, drawn both ways.
    for m in re.finditer(r"^    (-?\d+)->(-?\d+)(.*)$", text, re.M):
        links.append((m.group(1), m.group(2)))
        if "dir=both" in m.group(3):
            links.append((m.group(2), m.group(1)))
    return nodes, links


with tempfile.TemporaryDirectory() as out:
    result = run(out)
    if result.returncode != 0:
        fail(f"exit {result.returncode}: {result.stderr}")
    document = json.loads(result.stdout)
    listed = {r["key"]: r for r in document["reports"]}
    for style in STYLES:
        entry = listed.get(str(style))
        path = os.path.join(out, f"{style}.vdx")
        if not entry or entry["path"] != path or entry["error"] or entry["bytes"] != os.path.getsize(path):
            fail(f"style {style}: listed as {entry}")
            continue
        root = ET.parse(path).getroot()
        props = {p.tag[len(NS):]: p.text or "" for p in root.find(NS + "DocumentProperties")}
        title = {3: "Inherits and Implements", 4: "Control flow", 11: "Procedure calls"}[style]
        want = {"Title": title, "Subject": "App", "Creator": "Codrovan v10.3.02", "Keywords": "Enterprise Diagram,VB",
                "Desc": "Enterprise Diagram created by Codrovan v10.3.02"}
        if props != want:
            fail(f"style {style}: properties {props}")
        masters = {m.get("ID"): m.get("NameU") for m in root.find(NS + "Masters")}
        page = root.find(NS + "Pages").find(NS + "Page")
        shapes = {s.get("ID"): s for s in page.find(NS + "Shapes")}
        nodes, links = golden_nodes(style)
        placed = {}
        for sid, shape in shapes.items():
            if shape.find(NS + "XForm1D") is None:
                text = "".join(shape.find(NS + "Text").itertext())
                placed[shape.get("Name")] = text.split("\n")
        if placed != nodes:
            fail(f"style {style}: shapes {placed} for nodes {nodes}")
        glued = {}
        for c in page.find(NS + "Connects") if links else []:
            glued.setdefault(c.get("FromSheet"), {})[c.get("FromCell")] = shapes[c.get("ToSheet")].get("Name")
        made = sorted((g["BeginX"], g["EndX"]) for g in glued.values())
        if made != sorted(links):
            fail(f"style {style}: connectors {made} for links {links}")
        if style == 3 and sorted(masters[shapes[s].get("Master")] for s in glued) != ["Implements"]:
            fail("style 3: the interface's link is no Implements connector")
        # The independent reader of Visio drawings, where it is installed.
        if shutil.which("vsd2text"):
            text = subprocess.run(["vsd2text", path], capture_output=True, text=True)
            printed = text.stdout.splitlines()
            missing = [line for label in nodes.values() for line in label if line not in printed]
            if text.returncode != 0 or missing:
                fail(f"style {style}: vsd2text exit {text.returncode}, missing {missing}: {text.stderr}")
            xhtml = subprocess.run(["vsd2xhtml", path], capture_output=True, text=True)
            if xhtml.returncode != 0 or "<svg:svg" not in xhtml.stdout:
                fail(f"style {style}: vsd2xhtml exit {xhtml.returncode}: {xhtml.stderr[:300]}")
        else:
            print("vsd2text (libvisio-tools) is not installed: the drawings were read by ElementTree only")

    # A target that cannot be written: its error is listed, the old file stays, the run exits 1.
    blocked = os.path.join(out, "blocked")
    os.makedirs(os.path.join(blocked, "3.vdx"))
    result = run(blocked, [3])
    entry = json.loads(result.stdout)["reports"][0] if result.stdout else {}
    if result.returncode != 1 or not entry.get("error", "").startswith("Error saving file " + os.path.join(blocked, "3.vdx") + ":"):
        fail(f"blocked target: exit {result.returncode}, {entry}")
    if os.listdir(blocked) != ["3.vdx"] or os.listdir(os.path.join(blocked, "3.vdx")):
        fail(f"blocked target: left {os.listdir(blocked)}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
