#!/usr/bin/python3
"""Draws the start page's pictures as PNG files: the maker's logo in four sizes (100 x 30 pixels
and its 150, 200 and 300 percent versions, toolkit/widgets/pictures/start/logo0.png to logo3.png) and the
illustration, a magnifying glass over lines of code (256 x 256, toolkit/widgets/pictures/start/magnifier.png).
Each size is drawn at its own resolution rather than scaled, so small logos stay sharp. Run by hand
after changing a drawing (needs python3-pil and the Liberation fonts); the build compiles the PNG
files in.

Usage: draw-start-pictures.py [OUTPUT_DIRECTORY]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
ORANGE = (240, 128, 0)
DARK_BLUE = (0, 0, 64)


def logo(scale):
    w, h = 100 * scale // 100, 30 * scale // 100
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    r = h // 2 - 1
    # A round orange badge with a white "Z", then the maker's name.
    d.ellipse((1, 1, 1 + 2 * r, 1 + 2 * r), fill=ORANGE)
    badge = ImageFont.truetype(FONT, int(h * 0.62))
    d.text((1 + r, 1 + r), "Z", font=badge, fill=(255, 255, 255), anchor="mm")
    name = ImageFont.truetype(FONT, int(h * 0.42))
    d.text((2 * r + 5 * scale // 100, h // 2), "Zuzavezo", font=name, fill=DARK_BLUE, anchor="lm")
    return image


def magnifier():
    size = 256
    image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    d = ImageDraw.Draw(image)
    # A sheet of code: coloured lines of different lengths, indented like VB blocks.
    d.rounded_rectangle((16, 12, 200, 236), radius=10, fill=(250, 250, 246), outline=(160, 160, 160), width=2)
    lines = [(0, 120, (0, 0, 160)), (1, 90, (0, 0, 0)), (1, 130, (0, 128, 0)), (2, 70, (0, 0, 0)),
             (2, 110, (0, 0, 0)), (1, 60, (0, 0, 160)), (1, 100, (0, 0, 0)), (2, 80, (160, 0, 0)),
             (1, 50, (0, 0, 160)), (0, 90, (0, 0, 160))]
    for i, (indent, length, colour) in enumerate(lines):
        y = 32 + i * 19
        d.rounded_rectangle((32 + indent * 14, y, 32 + indent * 14 + length, y + 7), radius=3, fill=colour)
    # The glass: a ring with a light lens and a handle to the lower right.
    cx, cy, r = 128, 118, 62
    d.line((cx + 40, cy + 40, 236, 236), fill=(90, 60, 30), width=22)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(200, 230, 255, 150), outline=ORANGE, width=12)
    d.arc((cx - r + 18, cy - r + 18, cx + r - 18, cy + r - 18), 200, 250, fill=(255, 255, 255), width=6)
    return image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "toolkit", "widgets", "pictures", "start")
    os.makedirs(out, exist_ok=True)
    for index, scale in enumerate((100, 150, 200, 300)):
        logo(scale).save(os.path.join(out, f"logo{index}.png"), optimize=True)
    magnifier().save(os.path.join(out, "magnifier.png"), optimize=True)


if __name__ == "__main__":
    main()
