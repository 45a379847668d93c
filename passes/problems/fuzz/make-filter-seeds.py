#!/usr/bin/python3
"""Writes the seeds of FilterImportFuzz: the filter files of passes/problems/tests/fixtures/filters
as they are, a filter that names a third of the rules, and one with a name of 32 KB and 20,000 lines."""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "filters")
FOLDER = os.path.join(HERE, "seeds", "FilterImportFuzz")
os.makedirs(FOLDER, exist_ok=True)
for name in sorted(os.listdir(FIXTURES)):
    shutil.copyfile(os.path.join(FIXTURES, name), os.path.join(FOLDER, os.path.splitext(name)[0]))


def seed(name, text):
    with open(os.path.join(FOLDER, name), "wb") as out:
        out.write(text.replace("\n", "\r\n").encode("cp1252"))


HEAD = "[Codrovan problem filter]\nVersion=1\n\n[Filter]\n"
seed("many-rules", HEAD + "Name=Many rules (9)\n" +
     "".join("Enabled%d=True\nLimit%d=%d\n" % (k, k, k % 50) for k in range(0, 400, 3)) +
     "Flag1=True\nFlag16=False\nFlag3=True\n")
seed("huge", HEAD + "Name=" + "N" * 32768 + " (99999999999999999999)\n" +
     "".join("Enabled%d=%s\n" % (i % 500, "True" if i % 3 else "x") for i in range(20000)))
