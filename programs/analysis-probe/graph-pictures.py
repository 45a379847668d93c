#!/usr/bin/python3
"""A graph of the graph window saved as pictures from the command line, checked by readers of their own:
wmf2svg (the placeable WMF converts), emf2svg-conv and rsvg-convert (the EMF's description is the header,
the header lines and every node text are texts of the SVG, which renders), ImageMagick (the BMP has the
GIF's pixels), giftext and a walk of the blocks (the GIF's one comment); a format the graph has no picture of, or
--format without --out, is refused before the analysis.

usage: graph-pictures.py PROBE FIXTURES   (FIXTURES: toolkit/graph/tests/fixtures)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

probe, fixtures = sys.argv[1], sys.argv[2]
source = os.path.join(fixtures, "Calls", "Calls.vbp")
HEADER = "Procedure call tree\r\nmodCalls.Q"
failures = []


def fail(text):
    failures.append(text)


def run(*options):
    return subprocess.run([probe, "--graph", "1:Q", *options, source], capture_output=True, text=True)


def gif_comments(data):
    """The comment extensions of a GIF file, walked block by block from the screen descriptor."""
    at = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    comments = []

    def sub_blocks():
        nonlocal at
        joined = b""
        while data[at]:
            joined += data[at + 1:at + 1 + data[at]]
            at += 1 + data[at]
        at += 1
        return joined

    while data[at] != 0x3B:
        if data[at] == 0x21:
            label = data[at + 1]
            at += 2
            text = sub_blocks()
            if label == 0xFE:
                comments.append(text.decode("ascii"))
        elif data[at] == 0x2C:
            packed = data[at + 9]
            at += 10 + (3 << ((packed & 7) + 1) if packed & 0x80 else 0) + 1
            sub_blocks()
        else:
            raise ValueError(f"block {data[at]:#x} at {at}")
    return comments


def tool(args, name):
    result = subprocess.run(args, capture_output=True)
    if result.returncode != 0:
        fail(f"{name}: {args[0]} exit {result.returncode}: {result.stdout[-400:]!r} {result.stderr[-400:]!r}")
    return result


with tempfile.TemporaryDirectory() as work:
    node_lines = None
    paths = {}
    for fmt in ("wmf", "emf", "bmp", "gif"):
        out = os.path.join(work, fmt)
        result = run("--format", fmt, "--out", out)
        if result.returncode != 0:
            fail(f"{fmt}: exit {result.returncode}: {result.stderr} {result.stdout[-400:]}")
            continue
        document = json.loads(result.stdout)
        if document["graph"]["title"] != HEADER:
            fail(f"{fmt}: title {document['graph']['title']!r}")
        nodes = document["graph"]["nodes"]
        # Each line of each node, and the numbers of the suppressed-link marks.
        node_lines = [line for node in nodes for line in node["text"].split("\r\n")]
        node_lines += [str(node[side]) for node in nodes for side in ("in", "out") if node[side] > 0]
        listed = [(r["key"], r["format"], r["error"], r["bytes"] > 0) for r in document["reports"]]
        if listed != [("graph", fmt, "", True)]:
            fail(f"{fmt}: reports {listed}")
        if sorted(os.listdir(out)) != [f"graph.{fmt}"]:
            fail(f"{fmt}: files {sorted(os.listdir(out))}")
        paths[fmt] = os.path.join(out, f"graph.{fmt}")

    if "wmf" in paths:
        with open(paths["wmf"], "rb") as f:
            if f.read(4) != b"\xd7\xcd\xc6\x9a":
                fail("wmf: not placeable")
        svg = os.path.join(work, "wmf.svg")
        if tool(["wmf2svg", "-o", svg, paths["wmf"]], "wmf").returncode == 0 and os.path.getsize(svg) < 200:
            fail("wmf: an empty drawing")

    if "emf" in paths:
        with open(paths["emf"], "rb") as f:
            data = f.read()
        count, offset = int.from_bytes(data[60:64], "little"), int.from_bytes(data[64:68], "little")
        description = data[offset:offset + 2 * count].decode("utf-16-le")
        if description != f"Codrovan\0{HEADER}\0\0":
            fail(f"emf: description {description!r}")
        svg = os.path.join(work, "emf.svg")
        tool(["emf2svg-conv", "-i", paths["emf"], "-o", svg], "emf")
        with open(svg, encoding="utf-8") as f:
            texts = [re.sub(r"<!\[CDATA\[(.*?)\]\]>", r"\1", t, flags=re.S).strip()
                     for t in re.findall(r"<text[^>]*>(.*?)</text>", f.read(), re.S)]
        # The header's two lines and each node text and mark once; the footer never.
        if sorted(texts) != sorted(HEADER.split("\r\n") + (node_lines or [])):
            fail(f"emf: texts {sorted(texts)} for the nodes {node_lines}")
        tool(["rsvg-convert", "-o", os.path.join(work, "emf.png"), svg], "emf svg")

    if "gif" in paths:
        with open(paths["gif"], "rb") as f:
            data = f.read()
        if data[:6] != b"GIF89a":
            fail(f"gif: signature {data[:6]!r}")
        comments = [c.rstrip("\0") for c in gif_comments(data)]
        if comments != ["Codrovan - Procedure call tree"]:
            fail(f"gif: comments {comments}")
        said = tool(["giftext", paths["gif"]], "gif").stdout.decode("latin-1")
        if said.count("GIF89 comment") != 1 or "Codrovan - Proce" not in said:
            fail(f"gif: giftext says\n{said}")

    if "gif" in paths and "bmp" in paths:
        # ImageMagick decodes both to the same pixels (a BMP that only had the GIF's size would not do).
        decoded = []
        for fmt in ("gif", "bmp"):
            made = subprocess.run(["convert", paths[fmt] + "[0]", "-depth", "8", "ppm:-"], capture_output=True)
            if made.returncode != 0 or not made.stdout.startswith(b"P6"):
                fail(f"{fmt}: convert says {made.stderr[:300]!r}")
            decoded.append(made.stdout)
        if len(decoded) == 2 and decoded[0] != decoded[1]:
            fail("bmp: its pixels are not the GIF's")

    # Refused before anything is analysed.
    for options in (["--format", "png", "--out", work], ["--format", "gif"], ["--out", work]):
        result = run(*options)
        if result.returncode != 2 or result.stdout:
            fail(f"{options}: exit {result.returncode}, {result.stdout[:200]!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("graph pictures: wmf, emf, bmp and gif checked")
