#!/usr/bin/python3
"""Reads a Visio XML drawing (.vdx) with ElementTree and prints what the Visio export's tests check,
one item a line:

  property NAME=VALUE              the document properties
  shape ID name=N master=M width=W widthF=F pin=X,Y text=T  (F without blanks, line breaks of T as "|")
  connector ID name=N master=M begin=NAME:CELL end=NAME:CELL   (glued ends, by the shapes' names)
  pagecell SECTION.CELL=VALUE      the page sheet's cells
  master ID NAME

usage: vdx-dump.py FILE.vdx
"""
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/visio/2003/core}"
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == NS + "VisioDocument", root.tag
for item in root.find(NS + "DocumentProperties"):
    print(f"property {item.tag[len(NS):]}={item.text or ''}")
masters = {}
for master in root.find(NS + "Masters"):
    masters[master.get("ID")] = master.get("NameU")
    print(f"master {master.get('ID')} {master.get('NameU')}")
page = root.find(NS + "Pages").find(NS + "Page")
for section in page.find(NS + "PageSheet"):
    for cell in section:
        print(f"pagecell {section.tag[len(NS):]}.{cell.tag[len(NS):]}={cell.text or ''}")
shapes = page.find(NS + "Shapes")
names = {}
rows = []
for shape in (shapes if shapes is not None else []):
    names[shape.get("ID")] = shape.get("Name")
    xform = shape.find(NS + "XForm")
    text = shape.find(NS + "Text")
    rows.append((shape, xform, "".join(text.itertext()).replace("\n", "|") if text is not None else None))
glue = {}
connects = page.find(NS + "Connects")
for c in (connects if connects is not None else []):
    glue[(c.get("FromSheet"), c.get("FromCell"))] = names[c.get("ToSheet")] + ":" + c.get("ToCell")
for shape, xform, text in rows:
    sid, master = shape.get("ID"), masters[shape.get("Master")]
    if shape.find(NS + "XForm1D") is not None:
        print(f"connector {sid} name={shape.get('Name')} master={master} begin={glue.get((sid, 'BeginX'))} "
              f"end={glue.get((sid, 'EndX'))}")
        continue
    width = xform.find(NS + "Width")
    print(f"shape {sid} name={shape.get('Name')} master={master} width={width.text} widthF={(width.get('F') or '').replace(' ', '')} "
          f"pin={xform.find(NS + 'PinX').text},{xform.find(NS + 'PinY').text} text={text}")
