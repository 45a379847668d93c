#!/usr/bin/python3
"""Writes, into the folder it is given, the VBA projects made to hurt a reader that the reader's
tests open: many module records naming one small stream that inflates to megabytes each. They are
written by the test rather than committed, with the fixtures' own writers.

  Bomb.bin    a project storage of 200 module records on one stream of 4 MB inflated each
  Bomb.xlsm   the same storage as the vbaProject part of a workbook
  Fits.bin    7 such records, inside the budget of one project's sources"""
import importlib.util
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("fixtures", os.path.join(HERE, "..", "fixtures", "make-fixtures.py"))
fixtures = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fixtures)
vbadump = fixtures.vbadump
rec, u16, u32 = fixtures.rec, fixtures.u16, fixtures.u32


def inflating_stream(megabytes):
    """A container of one repeated chunk that inflates to 4096 letters."""
    chunk = vbadump.compress(b"a" * 4096)[1:]
    return b"\x01" + chunk * (megabytes * 256)


def dir_stream(records):
    d = rec(0x01, u32(1)) + rec(0x03, u16(1252)) + rec(0x04, b"Hostile")
    d += rec(0x0F, u16(records)) + rec(0x13, u16(0xFFFF))
    for i in range(records):
        d += rec(0x19, b"M%d" % i) + rec(0x1A, b"Shared") + rec(0x31, u32(0)) + rec(0x21, b"") + rec(0x2B, b"")
    return d + rec(0x10, b"") + u32(0)


def project_bin(work, records):
    folder = tempfile.mkdtemp(dir=work)
    fixtures.write_file(os.path.join(folder, "PROJECT"), b'ID="%s"\r\n' % fixtures.PROJECT_ID.encode())
    vba = os.path.join(folder, "VBA")
    fixtures.write_file(os.path.join(vba, "_VBA_PROJECT"), bytes.fromhex("CC61FFFF000000"))
    fixtures.write_file(os.path.join(vba, "dir"), vbadump.compress(dir_stream(records)))
    fixtures.write_file(os.path.join(vba, "Shared"), inflating_stream(4))
    out = folder + ".bin"
    fixtures.createole(out, [os.path.join(folder, "PROJECT"), vba])
    with open(out, "rb") as f:
        return f.read()


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp()
    bomb = project_bin(work, 200)
    fixtures.write_file(os.path.join(out, "Bomb.bin"), bomb)
    fixtures.package(os.path.join(out, "Bomb.xlsm"), "xlsm", bomb)
    fixtures.write_file(os.path.join(out, "Fits.bin"), project_bin(work, 7))
    fixtures.shutil.rmtree(work)
    print("\n".join(sorted(os.listdir(out))))


if __name__ == "__main__":
    main()
