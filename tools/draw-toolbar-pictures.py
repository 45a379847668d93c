#!/usr/bin/env python3
"""Draws the toolbar pictures of the program as 16 x 16 PNG files on cyan (0, 255, 255), the mask
colour that hover buttons draw transparent, and converts each once into the form its button takes:

- the main window's 20 toolbar buttons: 24-bit BMP (toolkit/widgets/pictures/toolbar/<button>.bmp);
- the report-format pictures 200 to 209 of the report options button: 8-bit palette BMP
  (toolkit/widgets/pictures/toolbar/<number>.bmp);
- the status bar's stop and up buttons, the problem panel's and the graph window's buttons: icons with their own
  transparency, cyan made transparent (toolkit/widgets/pictures/toolbar/<name>.ico).

The PNG files stay beside the converted ones as the drawings to edit. Run by hand after changing
a drawing (needs python3-pil, ImageMagick's convert and icoutils' icotool); the build only
compiles the converted files in.

Usage: draw-toolbar-pictures.py [OUTPUT_DIRECTORY]
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

SIZE = 16
MASK = (0, 255, 255)
C = {
    "black": (0, 0, 0), "white": (255, 255, 255), "grey": (128, 128, 128), "light": (192, 192, 192),
    "dark": (64, 64, 64), "yellow": (255, 216, 64), "brown": (160, 104, 0), "blue": (0, 64, 224),
    "navy": (0, 0, 128), "red": (208, 0, 0), "green": (0, 144, 0), "orange": (240, 128, 0),
    "purple": (128, 0, 160), "teal": (0, 128, 128), "pink": (224, 64, 160),
}


def page(d, x0=3, y0=1, x1=12, y1=14, fill="white"):
    d.rectangle([x0, y0, x1, y1], fill=C[fill], outline=C["black"])


def lines(d, x0, x1, ys, colour="grey"):
    for y in ys:
        d.line([x0, y, x1, y], fill=C[colour])


def shade(d, box, colour):
    """Fills a box shaded from the colour towards white, left to right and top to bottom. The
    shades give every report-format picture more than 16 colours, so that convert writes it with
    an 8-bit palette."""
    x0, y0, x1, y1 = box
    r, g, b = C[colour]
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            t = ((x - x0) * (y1 - y0 + 1) + (y - y0)) / ((x1 - x0 + 1) * (y1 - y0 + 1))
            d.point((x, y), fill=(int(r + (255 - r) * t * 0.8), int(g + (255 - g) * t * 0.8),
                                  int(b + (255 - b) * t * 0.8)))


def letter_box(d, colour, marks):
    """A page with a shaded band at the top and a few marks: the report-format pictures."""
    page(d, 2, 1, 13, 14)
    shade(d, (3, 2, 12, 5), colour)
    for (x0, y0, x1, y1) in marks:
        d.rectangle([x0, y0, x1, y1], fill=C["black"])


def draw_open(d):
    d.polygon([(1, 4), (6, 4), (7, 5), (13, 5), (13, 13), (1, 13)], fill=C["yellow"], outline=C["brown"])
    d.polygon([(3, 8), (15, 8), (13, 13), (1, 13)], fill=C["orange"], outline=C["brown"])


def draw_find(d):
    d.ellipse([1, 1, 10, 10], fill=C["white"], outline=C["black"])
    d.ellipse([3, 3, 8, 8], outline=C["blue"])
    d.line([9, 9, 14, 14], fill=C["brown"], width=3)


def draw_things(index):
    def draw(d):
        if index == 0:  # variables: a box holding a value
            d.rectangle([2, 4, 13, 11], fill=C["white"], outline=C["navy"])
            d.text((5, 3), "x", fill=C["navy"])
        elif index == 1:  # procedures: a block with an entry arrow
            d.rectangle([5, 2, 14, 13], fill=C["light"], outline=C["black"])
            d.line([1, 7, 8, 7], fill=C["red"], width=2)
            d.polygon([(8, 4), (11, 7), (8, 10)], fill=C["red"])
        elif index == 2:  # data types: three stacked fields
            for y, colour in ((2, "teal"), (6, "green"), (10, "teal")):
                d.rectangle([2, y, 13, y + 3], fill=C[colour], outline=C["black"])
        else:  # modules: a page with a folded corner
            d.polygon([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], fill=C["white"], outline=C["black"])
            d.polygon([(10, 1), (10, 4), (13, 4)], fill=C["light"], outline=C["black"])
            lines(d, 5, 11, (7, 9, 11), "blue")
    return draw


def draw_consts(d):
    d.rectangle([1, 3, 14, 12], fill=C["white"], outline=C["purple"])
    d.text((3, 2), "#", fill=C["purple"])
    lines(d, 9, 12, (6, 9), "purple")


def draw_call_tree(d):
    d.rectangle([1, 1, 5, 4], fill=C["blue"])
    d.line([3, 5, 3, 12], fill=C["black"])
    d.line([3, 7, 8, 7], fill=C["black"])
    d.line([3, 12, 8, 12], fill=C["black"])
    d.rectangle([9, 5, 13, 9], fill=C["green"])
    d.rectangle([9, 10, 13, 14], fill=C["green"])


def draw_xref(d):
    d.ellipse([1, 5, 6, 10], fill=C["blue"])
    d.ellipse([9, 1, 14, 6], fill=C["red"])
    d.ellipse([9, 9, 14, 14], fill=C["red"])
    d.line([5, 7, 10, 4], fill=C["black"])
    d.line([5, 8, 10, 11], fill=C["black"])


def draw_quality(d):
    page(d)
    d.line([5, 8, 7, 11], fill=C["green"], width=2)
    d.line([7, 11, 11, 4], fill=C["green"], width=2)


def draw_summary(d):
    page(d)
    for x, top in ((5, 9), (7, 5), (9, 7)):
        d.rectangle([x, top, x + 1, 12], fill=C["blue"])


def draw_report_type(d):
    page(d, 1, 1, 10, 14)
    lines(d, 3, 8, (4, 6, 8, 10))
    d.polygon([(9, 9), (15, 9), (12, 13)], fill=C["black"])


def draw_super(d):
    for x, y in ((1, 1), (6, 4), (10, 8)):
        d.rectangle([x, y, x + 5, y + 6], fill=C["white"], outline=C["navy"])


def draw_tome(d):
    d.rectangle([2, 2, 13, 13], fill=C["red"], outline=C["black"])
    d.line([5, 2, 5, 13], fill=C["black"])
    lines(d, 7, 11, (5, 7), "white")


def draw_graph(d):
    d.line([1, 14, 14, 14], fill=C["black"])
    d.line([1, 1, 1, 14], fill=C["black"])
    d.line([2, 12, 6, 6, 9, 9, 14, 2], fill=C["red"], width=2)


def draw_namewarden(d):
    d.polygon([(8, 1), (14, 3), (13, 10), (8, 14), (3, 10), (2, 3)], fill=C["blue"], outline=C["navy"])
    d.text((5, 2), "N", fill=C["white"])


def draw_enterprise(d):
    d.rectangle([1, 1, 6, 5], fill=C["light"], outline=C["black"])
    d.rectangle([9, 1, 14, 5], fill=C["light"], outline=C["black"])
    d.rectangle([5, 10, 10, 14], fill=C["light"], outline=C["black"])
    d.line([3, 6, 7, 9], fill=C["black"])
    d.line([12, 6, 8, 9], fill=C["black"])


def draw_metrovan(d):
    d.ellipse([1, 1, 14, 14], fill=C["white"], outline=C["black"])
    d.line([8, 8, 12, 4], fill=C["red"], width=2)
    d.point([(4, 8), (8, 3), (12, 8)], fill=C["black"])


def arrow(direction, colour="green"):
    def draw(d):
        if direction == "back":
            d.polygon([(1, 8), (7, 2), (7, 5), (14, 5), (14, 11), (7, 11), (7, 14)], fill=C[colour],
                      outline=C["black"])
        elif direction == "forward":
            d.polygon([(14, 8), (8, 2), (8, 5), (1, 5), (1, 11), (8, 11), (8, 14)], fill=C[colour],
                      outline=C["black"])
        else:  # up: a small arrow for the status bar's up button
            d.polygon([(8, 3), (13, 9), (10, 9), (10, 13), (6, 13), (6, 9), (3, 9)], fill=C[colour],
                      outline=C["black"])
    return draw


def draw_stop(d):
    d.polygon([(5, 1), (10, 1), (14, 5), (14, 10), (10, 14), (5, 14), (1, 10), (1, 5)], fill=C["red"],
              outline=C["dark"])
    d.rectangle([4, 7, 11, 8], fill=C["white"])


def draw_options(d):
    d.rectangle([1, 2, 14, 13], fill=C["white"], outline=C["black"])
    for y in (4, 7, 10):
        d.rectangle([3, y, 4, y + 1], fill=C["green"])
        d.line([6, y, 12, y], fill=C["grey"])


def draw_problem_report(d):
    page(d)
    d.polygon([(8, 4), (12, 11), (4, 11)], fill=C["yellow"], outline=C["black"])
    d.line([8, 6, 8, 8], fill=C["black"])


def draw_save(d):
    d.rectangle([1, 1, 14, 14], fill=C["navy"], outline=C["black"])
    d.rectangle([4, 1, 11, 6], fill=C["white"], outline=C["black"])
    d.rectangle([9, 2, 10, 5], fill=C["navy"])
    d.rectangle([3, 9, 12, 14], fill=C["light"], outline=C["black"])


def draw_print(d):
    d.rectangle([4, 1, 11, 6], fill=C["white"], outline=C["black"])
    d.rectangle([1, 6, 14, 11], fill=C["light"], outline=C["black"])
    d.point((12, 8), fill=C["green"])
    d.rectangle([4, 10, 11, 14], fill=C["white"], outline=C["black"])
    lines(d, 5, 10, (12,))


def draw_copy(d):
    page(d, 1, 1, 8, 10)
    lines(d, 3, 6, (3, 5, 7))
    page(d, 6, 5, 14, 14)
    lines(d, 8, 12, (7, 9, 11))


def draw_browse(d):
    page(d, 5, 1, 14, 14)
    lines(d, 7, 12, (4, 6, 8, 10, 12), "blue")
    d.polygon([(1, 6), (5, 6), (5, 4), (8, 8), (5, 12), (5, 10), (1, 10)], fill=C["green"],
              outline=C["dark"])


def draw_compress(d):
    d.line([7, 1, 7, 14], fill=C["dark"])
    d.line([8, 1, 8, 14], fill=C["dark"])
    d.polygon([(0, 5), (3, 5), (3, 3), (6, 7), (3, 11), (3, 9), (0, 9)], fill=C["blue"])
    d.polygon([(15, 5), (12, 5), (12, 3), (9, 7), (12, 11), (12, 9), (15, 9)], fill=C["blue"])


def files(all_selected):
    def draw(d):
        for x, y in ((1, 1), (4, 4)):
            d.rectangle([x, y, x + 8, y + 10], fill=C["white"], outline=C["black"])
        if all_selected:
            d.line([7, 9, 9, 12], fill=C["green"], width=2)
            d.line([9, 12, 14, 5], fill=C["green"], width=2)
        else:
            d.rectangle([10, 9, 14, 13], fill=C["white"], outline=C["black"])
    return draw


# The main window's toolbar, left to right; 24-bit bitmaps.
MAIN = [
    ("hbOpen", draw_open), ("hbFind", draw_find),
    ("hbThings0", draw_things(0)), ("hbThings1", draw_things(1)), ("hbThings2", draw_things(2)),
    ("hbThings3", draw_things(3)), ("hbConstsEnums", draw_consts), ("hbCallTree", draw_call_tree),
    ("hbXref", draw_xref), ("hbQualityReport", draw_quality), ("hbSummaryReport", draw_summary),
    ("hbReportType", draw_report_type), ("hbSuperCv", draw_super), ("hbTomesmith", draw_tome),
    ("hbGraphavel", draw_graph), ("hbNamewarden", draw_namewarden),
    ("hbEnterpriseDiagrams", draw_enterprise), ("hbMetrovan", draw_metrovan),
    ("hbBack", arrow("back")), ("hbForward", arrow("forward")),
]

# The report-format pictures by resource number: display, printer, text, PDF, RTF, HTML, (206 and
# 207 unused by the menu but kept in the set: HTML site, spare), CSV, MHT; 8-bit palette bitmaps.
REPORTS = [
    (200, lambda d: (d.rectangle([1, 2, 14, 11], fill=C["navy"], outline=C["black"]),
                     shade(d, (3, 4, 12, 9), "blue"), d.rectangle([5, 12, 10, 14], fill=C["dark"]))),
    (201, lambda d: (d.rectangle([3, 1, 12, 6], fill=C["white"], outline=C["black"]),
                     d.rectangle([1, 6, 14, 12], fill=C["light"], outline=C["black"]),
                     shade(d, (2, 7, 13, 9), "dark"),
                     d.rectangle([4, 10, 11, 14], fill=C["white"], outline=C["black"]))),
    (202, lambda d: (page(d, 2, 1, 13, 14), shade(d, (3, 2, 12, 3), "dark"),
                     lines(d, 4, 11, (6, 8, 10, 12), "black"))),
    (203, lambda d: letter_box(d, "red", [(4, 7, 11, 8), (4, 10, 9, 11)])),
    (204, lambda d: letter_box(d, "blue", [(4, 7, 11, 8), (4, 10, 11, 11)])),
    (205, lambda d: letter_box(d, "orange", [(4, 7, 6, 12), (9, 7, 11, 12)])),
    (206, lambda d: letter_box(d, "green", [(4, 7, 6, 12), (9, 7, 11, 12), (7, 9, 8, 10)])),
    (207, lambda d: letter_box(d, "grey", [(4, 7, 11, 8)])),
    (208, lambda d: letter_box(d, "teal", [(4, 7, 5, 12), (7, 7, 8, 12), (10, 7, 11, 12)])),
    (209, lambda d: letter_box(d, "purple", [(4, 7, 11, 12)])),
]

# Icons: the status bar's buttons, the problem panel's and the graph window's buttons.
ICONS = [
    ("StopButton", draw_stop), ("Up", arrow("up", "blue")),
    ("hbOptions", draw_options), ("hbProblemReport", draw_problem_report),
    ("imgSelectFiles0", files(False)), ("imgSelectFiles1", files(True)),
    ("graphSave", draw_save), ("graphPrint", draw_print), ("graphCopy", draw_copy),
    ("graphBrowse", draw_browse), ("graphCompress", draw_compress),
]


def drawing(draw):
    image = Image.new("RGB", (SIZE, SIZE), MASK)
    draw(ImageDraw.Draw(image))
    return image


def run(*args):
    subprocess.run(list(args), check=True)


def check_bits(path, bits):
    """The bits per pixel in a BMP file's header must be the form its button expects."""
    with open(path, "rb") as f:
        header = f.read(30)
    found = int.from_bytes(header[28:30], "little")
    if found != bits:
        sys.exit("%s: %d bits per pixel, not %d" % (path, found, bits))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "toolkit", "widgets", "pictures", "toolbar")
    os.makedirs(out, exist_ok=True)
    for name, draw in MAIN:
        png = os.path.join(out, name + ".png")
        drawing(draw).save(png)
        run("convert", png, "-alpha", "off", "-type", "TrueColor", "-compress", "None",
            "BMP3:" + os.path.join(out, name + ".bmp"))
        check_bits(os.path.join(out, name + ".bmp"), 24)
    for number, draw in REPORTS:
        png = os.path.join(out, "%d.png" % number)
        drawing(draw).save(png)
        run("convert", png, "-alpha", "off", "-type", "Palette", "-colors", "256", "-compress", "None",
            "BMP3:" + os.path.join(out, "%d.bmp" % number))
        check_bits(os.path.join(out, "%d.bmp" % number), 8)
    with tempfile.TemporaryDirectory() as work:
        for name, draw in ICONS:
            png = os.path.join(out, name + ".png")
            drawing(draw).save(png)
            clear = os.path.join(work, name + ".png")
            run("convert", png, "-transparent", "#00FFFF", "PNG32:" + clear)
            run("icotool", "-c", "-b", "32", "-o", os.path.join(out, name + ".ico"), clear)


if __name__ == "__main__":
    main()
