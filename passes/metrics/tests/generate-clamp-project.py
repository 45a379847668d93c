#!/usr/bin/env python3
"""Writes the classic project of the metrics clamp into FOLDER/Clamp: Wide.bas with 300 module
variables, each read and written in one procedure of 30,000 logical lines, whose informational
complexity (300 x 300 x 30,000) is beyond 32 bits. (The tests of the tables build the same shape,
and 40,000 procedures, in passes/metrics/values/tests/MetricsTables.h.)

usage: generate-clamp-project.py FOLDER
"""
import os
import sys

VBP = "Type=Exe\r\nModule={0}; {0}.bas\r\nStartup=\"Sub Main\"\r\nName=\"{0}\"\r\n"


def write(folder, name, lines):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".vbp"), "wb") as f:
        f.write(VBP.format(name).encode("cp1252"))
    with open(os.path.join(folder, name + ".bas"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def clamp(folder):
    lines = ['Attribute VB_Name = "Wide"', "Option Explicit", ""]
    lines += ["Private g%d As Long" % v for v in range(1, 301)]
    lines += ["", "Public Sub Main()", "    Churn", "End Sub", "", "Public Sub Churn()"]
    # 29,998 statements between the Sub and End Sub lines: 30,000 logical lines of code.
    for i in range(29998):
        v = i % 300 + 1
        lines.append("    g%d = g%d + %d" % (v, (v % 300) + 1, i % 7))
    lines.append("End Sub")
    write(os.path.join(folder, "Clamp"), "Wide", lines)


if __name__ == "__main__":
    clamp(sys.argv[1])
