#!/usr/bin/python3
"""Writes a VB6 project whose Sub Main calls 1500 Subs, as the IDE saves it (CR LF, Windows-1252).

    make-wide-project.py FOLDER [COUNT]
"""
import os
import sys

folder = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1500
os.makedirs(folder, exist_ok=True)
lines = ['Attribute VB_Name = "modWide"', "Option Explicit", "", "Public Sub Main()"]
lines += ["    Step%d" % i for i in range(1, count + 1)]
lines += ["End Sub", ""]
for i in range(1, count + 1):
    lines += ["Public Sub Step%d()" % i, "    Debug.Print %d" % i, "End Sub", ""]
with open(os.path.join(folder, "modWide.bas"), "wb") as f:
    f.write("\r\n".join(lines).encode("cp1252"))
project = ["Type=Exe", "Module=modWide; modWide.bas", 'Startup="Sub Main"', 'Name="Wide"',
           'ExeName32="Wide.exe"', "Retained=0", ""]
with open(os.path.join(folder, "Wide.vbp"), "wb") as f:
    f.write("\r\n".join(project).encode("cp1252"))
