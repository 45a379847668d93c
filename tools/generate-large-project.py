#!/usr/bin/env python3
"""Writes a classic VB6 project of about LINES lines (default 1,000,000) for benchmarks: standard
modules, classes and forms as the VB IDE saves them (CR LF, Windows-1252), with declarations,
Declare statements, properties, events and procedures of varied length.

usage: generate-large-project.py OUTPUT-FOLDER [LINES]"""
import os
import random
import sys

def module_text(name, target, rng, kind):
    lines = []
    if kind == "cls":
        lines += ["VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
                  f'Attribute VB_Name = "{name}"', "Attribute VB_GlobalNameSpace = False",
                  "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                  "Attribute VB_Exposed = False"]
    elif kind == "frm":
        lines += ["VERSION 5.00", f"Begin VB.Form {name}", f'   Caption         =   "{name}"',
                  "   ClientHeight    =   3195", "   ClientWidth     =   4680",
                  "   Begin VB.CommandButton cmdOK", '      Caption         =   "OK"',
                  "      Height          =   495", "      Left            =   120",
                  "      TabIndex        =   0", "      Top             =   120",
                  "      Width           =   1215", "   End", "End",
                  f'Attribute VB_Name = "{name}"', "Attribute VB_GlobalNameSpace = False",
                  "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                  "Attribute VB_Exposed = False"]
    else:
        lines.append(f'Attribute VB_Name = "{name}"')
    lines += ["Option Explicit", "", f"' {name}: generated for the phase-1 benchmark", "",
              f"Private Const MAX_{name.upper()} As Long = 100",
              f"Private m{name}Count As Long", f"Public g{name}Total As Double", ""]
    if kind == "bas":
        lines.append(f'Private Declare Function GetTickCount{name} Lib "kernel32" Alias "GetTickCount" () As Long')
        lines.append("")
    if kind == "cls":
        lines += ["Public Event Changed(ByVal NewValue As Long)", "",
                  "Public Property Get Count() As Long", f"    Count = m{name}Count", "End Property", "",
                  "Public Property Let Count(ByVal Value As Long)", f"    m{name}Count = Value",
                  "    RaiseEvent Changed(Value)", "End Property", ""]
    if kind == "frm":
        lines += ["Private Sub cmdOK_Click()", "    Unload Me", "End Sub", ""]
    n = 0
    while len(lines) < target:
        n += 1
        body = rng.randint(5, 40)
        scope = rng.choice(["Public", "Private", "Friend" if kind == "cls" else "Public"])
        if rng.random() < 0.5:
            lines.append(f"{scope} Function Compute{n}(ByVal a As Long, Optional ByVal b As Long = 2) As Long")
            end = "End Function"
        else:
            lines.append(f"{scope} Sub Process{n}(ByRef items() As String, ByVal count As Integer)")
            end = "End Sub"
        lines += ["    Dim i As Long, total As Long", '    Dim text As String: text = "caf\u00e9 " & CStr(a)' if end == "End Function" else "    Dim text As String"]
        for k in range(body):
            r = rng.random()
            if r < 0.15:
                lines += [f"    For i = 1 To {k + 3}", "        total = total + i * 2 ' running sum", "    Next i"]
            elif r < 0.3:
                lines += [f"    If total > MAX_{name.upper()} Then", "        total = total - 1",
                          "    Else", "        total = total + 1", "    End If"]
            elif r < 0.4:
                lines += ["    Select Case total", "        Case 0: total = 1", "        Case Else: total = total \\ 2",
                          "    End Select"]
            elif r < 0.5:
                lines.append('    text = text & "value " & _')
                lines.append('        CStr(total)')
            else:
                lines.append(f"    total = total + {k} ' step {k}")
        if end == "End Function":
            lines.append(f"    Compute{n} = total")
        lines += [end, ""]
    return "\r\n".join(lines) + "\r\n"

def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rng = random.Random(1998)
    os.makedirs(out, exist_ok=True)
    per_file = 2000
    files = max(1, total // per_file)
    members = []
    written = 0
    for i in range(files):
        kind = "bas" if i % 4 < 2 else ("cls" if i % 4 == 2 else "frm")
        name = {"bas": "modBench", "cls": "clsBench", "frm": "frmBench"}[kind] + str(i + 1)
        text = module_text(name, per_file, rng, kind)
        written += text.count("\r\n")
        with open(os.path.join(out, f"{name}.{kind}"), "wb") as f:
            f.write(text.encode("cp1252"))
        members.append({"bas": f"Module={name}; {name}.bas", "cls": f"Class={name}; {name}.cls",
                        "frm": f"Form={name}.frm"}[kind])
    vbp = ["Type=Exe",
           "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\Windows\\system32\\stdole2.tlb#OLE Automation"]
    vbp += members
    vbp += ['Startup="Sub Main"', 'Title="Bench"', 'ExeName32="Bench.exe"', 'Name="Bench"',
            "MajorVer=1", "MinorVer=0", "RevisionVer=0"]
    with open(os.path.join(out, "Bench.vbp"), "wb") as f:
        f.write(("\r\n".join(vbp) + "\r\n").encode("cp1252"))
    print(f"{out}/Bench.vbp: {files} files, {written} lines")
    return 0

if __name__ == "__main__":
    sys.exit(main())
