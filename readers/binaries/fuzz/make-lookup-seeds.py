#!/usr/bin/python3
"""Writes the seeds of AssemblyLookupFuzz: a byte for the VB version, then the framework version,
the framework identifier, the referenced name, the hint file's name, the target framework and the
store folder "<version>_<culture>_<token>", each ended by a NUL, then the assembly's bytes (the
assemblies of readers/binaries/tests/fixtures/assemblies). One seed has a referenced name of 32 KB."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "assemblies")
ORCHARD = open(os.path.join(FIXTURES, "lib", "Orchard.dll"), "rb").read()
XML = open(os.path.join(FIXTURES, "gac", "System.Xml", "2.0.0.0__b77a5c561934e089", "System.Xml.dll"), "rb").read()
FOLDER = os.path.join(HERE, "seeds", "AssemblyLookupFuzz")
os.makedirs(FOLDER, exist_ok=True)


def seed(name, version, fields, assembly):
    with open(os.path.join(FOLDER, name), "wb") as out:
        out.write(bytes([version]) + b"".join(f.encode("utf-8") + b"\0" for f in fields) + assembly)


XML_NAME = "System.Xml, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
seed("hint", 11, ["v3.5", "", "Orchard", "Orchard.dll", "", "1.0.0.0__"], ORCHARD)
seed("full-name", 12, ["v4.0", ".NETFramework", XML_NAME, "", "", "2.0.0.0__b77a5c561934e089"], XML)
seed("listed", 12, ["v2.0", "", "System.Xml", "", "", "2.0.0.0__b77a5c561934e089"], XML)
seed("guessed", 10, ["", "", "Microsoft.VisualBasic", "", "3.5", "8.0.0.0__b03f5f7f11d50a3a"], XML)
seed("culture", 15, ["v4.5", ".NETFramework", "Orchard, Version=1.0.0.0, Culture=de-DE, PublicKeyToken=null",
                     "", "4.0", "1.0.0.0_de-DE_null"], ORCHARD)
seed("long-name", 14, ["v4.0", "", "A" * 32768 + ", Version=" + "9." * 1000 + "0", "", "", "9.9_x_y"], ORCHARD)
