"""Writes the seeds of PDFJpegHeaderFuzz: the JPEG fixtures of the PDF image tests and copies of
one cut inside a segment header and with fill bytes before a segment. Usage: python3 make-seeds.py"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures")
SEEDS = os.path.join(HERE, "seeds", "PDFJpegHeaderFuzz")
os.makedirs(SEEDS, exist_ok=True)
for name in sorted(os.listdir(FIXTURES)):
    if name.endswith(".jpg"):
        shutil.copy(os.path.join(FIXTURES, name), os.path.join(SEEDS, name))
with open(os.path.join(FIXTURES, "segments-120x90.jpg"), "rb") as f:
    data = f.read()
with open(os.path.join(SEEDS, "cut.jpg"), "wb") as f:
    f.write(data[:data.find(b"\xff\xdb") + 3])
with open(os.path.join(SEEDS, "fill.jpg"), "wb") as f:
    f.write(data[:2] + b"\xff\xff\xff" + data[3:])
