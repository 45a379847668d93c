#!/usr/bin/python3
"""Enterprise diagrams saved as pictures from the command line, checked by readers of their own:
pngcheck (PNG text and time chunks), giftext (the GIF comment), Pillow (the BMP has the GIF's size and
pixels), emf2svg-conv and rsvg-convert (every label of the EMF is text, the drawing renders),
wmf2svg (the placeable WMF converts), ghostscript (the PostScript runs); the DOT text as the golden
file has it, also without Graphviz's plugins; a failed save keeps the old file and leaves nothing.

usage: diagram-images.py PROBE FIXTURES   (FIXTURES: windows/diagrams/tests/fixtures)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

probe, fixtures = sys.argv[1], sys.argv[2]
source = os.path.join(fixtures, "Calls", "Calls.vbg")
golden = os.path.join(fixtures, "golden", "Calls")
failures = []
STYLES = [0, 12]
APP = "Codrovan v10.3.02"
# The labels' clock: Central European time, an hour east of UTC in December.
ENV = dict(os.environ, TZ="CET-1")


def fail(text):
    failures.append(text)


def run(fmt, out, env=ENV, styles=STYLES):
    return subprocess.run([probe, "--diagram", ",".join(map(str, styles)), "--format", fmt, "--out", out,
                           "--now", "2026-12-17T08:30:00", source], capture_output=True, text=True, env=env)


def title_of(style):
    """The diagram's title, as its DOT text's comment names it."""
    with open(os.path.join(golden, f"{style}.dot"), encoding="ascii") as f:
        f.readline()
        comment = f.readline().strip()
    prefix = f'comment="{APP} diagram - '
    assert comment.startswith(prefix), comment
    return comment[len(prefix):-2].replace('\\"', '"')


def labels_of(style):
    """Every line of every label in the DOT text."""
    with open(os.path.join(golden, f"{style}.dot"), encoding="ascii") as f:
        text = f.read()
    lines = []
    for label in re.findall(r'label="((?:[^"\\]|\\.)*)"', text):
        lines += [line for line in re.split(r"\\[nlr]", label) if line]
    return lines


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


def saved(fmt, work):
    out = os.path.join(work, fmt)
    result = run(fmt, out)
    if result.returncode != 0:
        fail(f"{fmt}: exit {result.returncode}: {result.stderr} {result.stdout}")
        return None
    listed = [(r["key"], r["format"], r["error"], r["bytes"] > 0) for r in json.loads(result.stdout)["reports"]]
    if listed != [(str(s), fmt, "", True) for s in STYLES]:
        fail(f"{fmt}: reports {listed}")
    leftovers = sorted(set(os.listdir(out)) - {f"{s}.{fmt}" for s in STYLES})
    if leftovers:
        fail(f"{fmt}: files left behind {leftovers}")
    return out


with tempfile.TemporaryDirectory() as work:
    # PNG: no error; the texts, the creation time in local time and the tIME chunk in UTC.
    out = saved("png", work)
    for style in STYLES if out else []:
        path = os.path.join(out, f"{style}.png")
        said = tool(["pngcheck", "-v", "-t", path], f"png {style}").stdout.decode("latin-1")
        title = title_of(style)
        chunks = re.findall(r"chunk (\w{4}) at offset", said)
        if chunks[-6:] != ["tEXt", "tEXt", "tEXt", "tEXt", "tIME", "IEND"]:
            fail(f"png {style}: chunks {chunks}")
        for expected in (f"keyword: Description\n    {title}\n", f"keyword: Title\n    {title}\n",
                         f"keyword: Software\n    {APP}\n", "keyword: Creation Time\n    17 Dec 2026 08:30:00 +0100\n",
                         "length 7: 17 Dec 2026 07:30:00 UTC\n", "No errors detected"):
            if expected not in said:
                fail(f"png {style}: pngcheck says no {expected!r}:\n{said}")

    # GIF: one comment; BMP: a palette picture with the GIF's size and pixels.
    gifs = saved("gif", work)
    bmps = saved("bmp", work)
    for style in STYLES if gifs and bmps else []:
        gif, bmp = os.path.join(gifs, f"{style}.gif"), os.path.join(bmps, f"{style}.bmp")
        # giftext shows each comment extension as rows of 16 characters (giflib 5.2 shows only the first
        # two rows); Pillow gives the whole comment.
        said = tool(["giftext", gif], f"gif {style}").stdout.decode("latin-1")
        comment = f"{APP} - {title_of(style)}"
        rows = [line[-17:-1] for line in said.splitlines() if re.match(r"[0-9a-f]{5}:", line)]
        if said.count("GIF89 comment") != 1 or not rows or not comment.startswith("".join(rows)):
            fail(f"gif {style}: giftext shows {rows} in\n{said}")
        with open(gif, "rb") as f:
            if gif_comments(f.read()) != [comment]:
                fail(f"gif {style}: comments {gif_comments(open(gif, 'rb').read())}")
        check = subprocess.run(["/usr/bin/python3", "-c", """
import sys
from PIL import Image
gif, bmp = Image.open(sys.argv[1]), Image.open(sys.argv[2])
assert bmp.format == "BMP" and bmp.mode == "P", (bmp.format, bmp.mode)
assert bmp.size == gif.size, (bmp.size, gif.size)
assert list(bmp.convert("RGB").getdata()) == list(gif.convert("RGB").getdata()), "pixels differ"
print(bmp.info.get("compression"), len(set(bmp.getdata())))
""", gif, bmp], capture_output=True, text=True)
        if check.returncode != 0:
            fail(f"bmp {style}: {check.stderr}")

    # EMF: the description; every label a text of the SVG, which renders.
    out = saved("emf", work)
    for style in STYLES if out else []:
        path = os.path.join(out, f"{style}.emf")
        with open(path, "rb") as f:
            data = f.read()
        count, offset = int.from_bytes(data[60:64], "little"), int.from_bytes(data[64:68], "little")
        description = data[offset:offset + 2 * count].decode("utf-16-le")
        if description != f"{APP}\0{title_of(style)}\0\0":
            fail(f"emf {style}: description {description!r}")
        svg = os.path.join(work, f"{style}.svg")
        tool(["emf2svg-conv", "-i", path, "-o", svg], f"emf {style}")
        with open(svg, encoding="utf-8") as f:
            texts = re.findall(r"<text[^>]*>(.*?)</text>", f.read(), re.S)
        texts = [re.sub(r"<[^>]*>", "", re.sub(r"<!\[CDATA\[(.*?)\]\]>", r"\1", t, flags=re.S)).replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").strip()
                 for t in texts]
        # Each label once, as Graphviz laid it out (the DOT text has no other labels).
        if sorted(texts) != sorted(labels_of(style)):
            fail(f"emf {style}: texts {sorted(texts)} for the labels {sorted(labels_of(style))}")
        tool(["rsvg-convert", "-o", os.path.join(work, f"{style}-svg.png"), svg], f"emf svg {style}")

    # WMF: placeable, and converted.
    out = saved("wmf", work)
    for style in STYLES if out else []:
        path = os.path.join(out, f"{style}.wmf")
        with open(path, "rb") as f:
            if f.read(4) != b"\xd7\xcd\xc6\x9a":
                fail(f"wmf {style}: not placeable")
        converted = tool(["wmf2svg", "-o", os.path.join(work, f"{style}-wmf.svg"), path], f"wmf {style}")
        if converted.returncode == 0 and os.path.getsize(os.path.join(work, f"{style}-wmf.svg")) < 200:
            fail(f"wmf {style}: an empty drawing")

    # The same diagram saved again by a new process gives the same bytes: the metafiles carry no
    # trace of where the program's memory lay (the layout once took its clusters in such an order).
    for fmt in ("emf", "wmf"):
        again = os.path.join(work, f"{fmt}-again")
        if run(fmt, again).returncode != 0:
            fail(f"{fmt}: the second save failed")
            continue
        for style in STYLES:
            with open(os.path.join(work, fmt, f"{style}.{fmt}"), "rb") as f, \
                 open(os.path.join(again, f"{style}.{fmt}"), "rb") as g:
                if f.read() != g.read():
                    fail(f"{fmt} {style}: two saves of one diagram differ")

    # PostScript: the creator, the creation date directly before the title; ghostscript runs it.
    out = saved("ps", work)
    for style in STYLES if out else []:
        path = os.path.join(out, f"{style}.ps")
        with open(path, "rb") as f:
            lines = f.read().decode("latin-1").split("\n")
        if f"%%Creator: {APP} - graphviz version 2.43.0 (0)" not in lines:
            fail(f"ps {style}: creator in {lines[:8]}")
        title = f"%%Title: {title_of(style)}"
        if title not in lines or not lines[lines.index(title) - 1].startswith("%%CreationDate: "):
            fail(f"ps {style}: title and date in {lines[:8]}")
        ran = subprocess.run(["gs", "-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "-dSAFER", path],
                             capture_output=True)
        if ran.returncode != 0 or ran.stdout or ran.stderr:
            fail(f"ps {style}: gs exit {ran.returncode}: {ran.stdout[-300:]!r} {ran.stderr[-300:]!r}")

    # DOT: the golden text byte for byte, also without Graphviz's plugins.
    empty = os.path.join(work, "no-plugins")
    os.mkdir(empty)
    for env, name in ((ENV, "dot"), (dict(ENV, GVBINDIR=empty), "dot-without-plugins")):
        out = os.path.join(work, name)
        result = run("dot", out, env)
        if result.returncode != 0:
            fail(f"{name}: exit {result.returncode}: {result.stderr}")
            continue
        for style in STYLES:
            with open(os.path.join(out, f"{style}.dot"), "rb") as a, open(os.path.join(golden, f"{style}.dot"), "rb") as b:
                if a.read() != b.read():
                    fail(f"{name}: {style}.dot differs from the golden file")

    # A save that fails keeps the old file, leaves nothing behind and names the failure.
    for fmt in ("png", "gif", "bmp", "emf", "wmf", "ps"):
        out = os.path.join(work, "kept-" + fmt)
        os.mkdir(out)
        with open(os.path.join(out, f"0.{fmt}"), "wb") as f:
            f.write(b"old")
        result = run(fmt, out, dict(ENV, GVBINDIR=empty), [0])
        errors = [r["error"] for r in json.loads(result.stdout)["reports"]] if result.stdout else []
        if result.returncode != 1 or errors != ["Cannot retrieve Graphviz. The Graphviz library is not functioning "
                                                "correctly."]:
            fail(f"kept {fmt}: exit {result.returncode}, errors {errors}, {result.stderr}")
        with open(os.path.join(out, f"0.{fmt}"), "rb") as f:
            if f.read() != b"old" or os.listdir(out) != [f"0.{fmt}"]:
                fail(f"kept {fmt}: the folder holds {os.listdir(out)}")

    # Refused before anything is analysed.
    result = run("jpg", os.path.join(work, "jpg"))
    if result.returncode != 2 or os.path.exists(os.path.join(work, "jpg")):
        fail(f"jpg: exit {result.returncode}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
