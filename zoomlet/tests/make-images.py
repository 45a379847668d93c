#!/usr/bin/python3
"""Writes the source pictures of the scaling test into a folder: the committed 640 x 480 logo
(made once with ImageMagick: convert logo: logo.png) and a noisy gradient of the same size, each as
a 24-bit and a 32-bit BMP (the fourth byte a gradient of its own, so that it is averaged too)."""
import os
import random
import sys

from PIL import Image

out = sys.argv[1]
here = os.path.dirname(os.path.abspath(__file__))
logo = Image.open(os.path.join(here, "fixtures", "logo.png")).convert("RGB")
width, height = logo.size

rng = random.Random(166)
noise = Image.new("RGB", (width, height))
noise.putdata([(min(255, max(0, x * 255 // (width - 1) + rng.randint(-40, 40))),
                min(255, max(0, y * 255 // (height - 1) + rng.randint(-40, 40))),
                rng.randint(0, 255)) for y in range(height) for x in range(width)])
fourth = Image.new("L", (width, height))
fourth.putdata([(x + 3 * y) % 256 for y in range(height) for x in range(width)])

for name, picture in (("logo", logo), ("noise", noise)):
    picture.save(os.path.join(out, name + "24.bmp"))
    rgba = picture.copy()
    rgba.putalpha(fourth)
    rgba.save(os.path.join(out, name + "32.bmp"))
