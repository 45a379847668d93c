#!/usr/bin/python3
"""Writes the seeds of AnalysisFuzz: a first byte picking the project kind (0 classic module,
1 class, 2 form, 3 VB.NET module), then the module text. Some seeds reach the sizes that once
stalled the analysis: long lines of statements, deep nesting, deeply parenthesised constants."""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "AnalysisFuzz")
os.makedirs(here, exist_ok=True)


def seed(name, kind, text):
    with open(os.path.join(here, name), "wb") as out:
        out.write(bytes([kind]) + text.replace("\n", "\r\n").encode("cp1252"))


BAS = 'Attribute VB_Name = "Module1"\nOption Explicit\n\n%s\n'
seed("module", 0, BAS % 'Private Const Rate = 3\n\nSub Main()\n    Dim i As Long, total As Long\n'
     '    For i = 1 To Rate\n        total = total + i: If total > 5 Then Exit For\n    Next\n'
     '    MsgBox "Total: " & total\nEnd Sub\n\nPrivate Function Twice(ByVal x As Long) As Long\n'
     '    Twice = x * 2\nEnd Function\n')
seed("class", 1, 'VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  \'True\nEND\nAttribute VB_Name = "Class1"\n'
     'Attribute VB_Exposed = True\nOption Explicit\n\nPrivate mCount As Long\n\n'
     'Public Property Get Count() As Long\n    Count = mCount\nEnd Property\n\n'
     'Public Property Let Count(ByVal Value As Long)\n    mCount = Value\nEnd Property\n')
seed("form", 2, 'VERSION 5.00\nBegin VB.Form Form1\n   Caption         =   "Form1"\n   ClientHeight    =   3090\n'
     '   Begin VB.CommandButton cmdOK\n      Caption         =   "&OK"\n      Height          =   375\n'
     '   End\nEnd\nAttribute VB_Name = "Form1"\nOption Explicit\n\nPrivate Sub cmdOK_Click()\n'
     '    Unload Me\nEnd Sub\n')
seed("net", 3, 'Imports System.Collections.Generic\n\nNamespace Shop\n    Module Module1\n'
     '        Sub Main()\n            Dim items As New List(Of Integer) From {1, 2, 3}\n'
     '            For Each i In items\n                Console.WriteLine(i)\n            Next\n'
     '        End Sub\n    End Module\nEnd Namespace\n')
seed("long-line", 0, BAS % ("Sub Main()\n    Dim x As Long\n    " + "x = x + 1: " * 400 + "\nEnd Sub\n"))
seed("nested-ifs", 0, BAS % ("Sub Main()\n" + "    If x Then\n" * 300 + "    End If\n" * 300 + "End Sub\n"))
seed("parens", 0, BAS % ("Const c = " + "(" * 2000 + "1" + ")" * 2000 + "\n"))
seed("namespaces", 3, "".join("Namespace N%d\n" % i for i in range(300)) + "Module Module1\nEnd Module\n" +
     "End Namespace\n" * 300)
seed("generics", 3, "Module Module1\n    Dim x As " + "List(Of " * 1000 + "Integer" + ")" * 1000 + "\nEnd Module\n")
