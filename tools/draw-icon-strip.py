#!/usr/bin/env python3
"""Draws the stored pictures of the program's icon list: 142 pictures of 16 x 16 pixels side by
side on cyan (0, 255, 255), which the list draws transparent, as one palette PNG.

Base slots get simple shapes after what each slot shows; public variants carry the blue ball in
the top left corner. Slots the list makes from other slots (dead, exposed and faded marks) hold a
grey placeholder; the stored marked slots 71 to 77 carry the exposed mark drawn here.

Usage: draw-icon-strip.py OUTPUT.png   (run by hand; needs python3-pil)
"""
import sys

from PIL import Image, ImageDraw

SIZE = 16
COUNT = 142
COLORS = {
    "mask": (0, 255, 255), "black": (0, 0, 0), "white": (255, 255, 255), "grey": (128, 128, 128),
    "light": (192, 192, 192), "dark": (64, 64, 64), "yellow": (255, 220, 64), "brown": (160, 112, 0),
    "blue": (0, 64, 224), "navy": (0, 0, 128), "ball": (32, 96, 255), "red": (208, 0, 0),
    "green": (0, 160, 64), "lime": (128, 224, 96), "teal": (0, 128, 128), "purple": (128, 0, 128),
    "pink": (255, 128, 192), "orange": (255, 144, 0), "pastel": (176, 200, 255), "tray": (144, 112, 80),
    "expo": (144, 0, 144), "title": (0, 0, 160), "band": (96, 64, 192), "cream": (255, 248, 220),
    "access": (160, 32, 48), "excel": (16, 124, 64), "powerpoint": (208, 68, 36), "visio": (48, 84, 160),
    "word": (40, 84, 164),
}
NAMES = list(COLORS)
INDEX = {name: i for i, name in enumerate(NAMES)}


class Pic:
    def __init__(self, draw, left):
        self.d = draw
        self.x = left

    def rect(self, x1, y1, x2, y2, fill=None, outline=None):
        self.d.rectangle([self.x + x1, y1, self.x + x2, y2], fill=INDEX[fill] if fill else None,
                         outline=INDEX[outline] if outline else None)

    def ellipse(self, x1, y1, x2, y2, fill, outline=None):
        self.d.ellipse([self.x + x1, y1, self.x + x2, y2], fill=INDEX[fill],
                       outline=INDEX[outline] if outline else None)

    def line(self, points, color, width=1):
        self.d.line([(self.x + px, py) for px, py in points], fill=INDEX[color], width=width)

    def poly(self, points, fill, outline=None):
        self.d.polygon([(self.x + px, py) for px, py in points], fill=INDEX[fill],
                       outline=INDEX[outline] if outline else None)

    def pixel(self, px, py, color):
        if 0 <= px < SIZE and 0 <= py < SIZE:
            self.d.point((self.x + px, py), fill=INDEX[color])


def folder(p, open_):
    p.rect(1, 3, 6, 5, "yellow", "brown")
    p.rect(1, 5, 14, 13, "yellow", "brown")
    if open_:
        p.poly([(3, 8), (15, 8), (13, 13), (1, 13)], "cream", "brown")


def window(p, fill="white"):
    p.rect(1, 2, 14, 13, fill, "dark")
    p.rect(2, 3, 13, 4, "title")


def diamonds(p, colors):
    spots = [(3, 3), (11, 3), (7, 8), (3, 12), (11, 12)]
    p.line([spots[0], spots[2], spots[1]], "dark")
    p.line([spots[3], spots[2], spots[4]], "dark")
    for (cx, cy), color in zip(spots, colors):
        p.poly([(cx, cy - 2), (cx + 2, cy), (cx, cy + 2), (cx - 2, cy)], color, "dark")


def tray(p):
    p.poly([(0, 11), (15, 11), (13, 15), (2, 15)], "tray", "dark")


def gear(p, cx, cy, r, color="grey"):
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0), (1, 1), (-1, -1), (1, -1), (-1, 1)):
        p.rect(cx + dx * r - 1, cy + dy * r - 1, cx + dx * r, cy + dy * r, color)
    p.ellipse(cx - r, cy - r, cx + r, cy + r, color, "dark")
    p.ellipse(cx - 1, cy - 1, cx + 1, cy + 1, "white")


def capsule(p, color):
    p.ellipse(5, 5, 14, 11, color, "dark")
    for y in (6, 8, 10):
        p.line([(1, y), (4, y)], "dark")


def document(p, fill="white"):
    p.poly([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], fill, "dark")


def basic_sign(p, color="blue"):
    p.line([(6, 6), (6, 11)], color, 2)
    p.line([(6, 6), (9, 6), (10, 7), (8, 8), (10, 10), (9, 11), (6, 11)], color)


def ball(p):
    p.ellipse(0, 0, 4, 4, "ball", "navy")


def card(p):
    p.rect(3, 4, 14, 12, "cream", "brown")
    for y in (6, 8, 10):
        p.line([(5, y), (12, y)], "grey")


def hand(p, holding):
    if holding:
        p.rect(6, 11, 12, 14, "pink", "brown")
    else:
        p.line([(8, 14), (13, 9)], "brown", 2)


def lightning(p, color):
    p.poly([(9, 1), (4, 9), (8, 9), (6, 15), (12, 6), (8, 6), (10, 1)], color, "brown")


def box(p, fill, sign=None, second=False):
    if second:
        p.rect(6, 2, 14, 9, fill, "dark")
    p.rect(2, 6, 11, 14, fill, "dark")
    if sign == "=":
        p.line([(4, 9), (9, 9)], "black")
        p.line([(4, 11), (9, 11)], "black")


def cube(p, fill):
    p.poly([(4, 6), (8, 4), (12, 6), (12, 11), (8, 13), (4, 11)], fill, "dark")
    p.line([(4, 6), (8, 8), (12, 6)], "dark")
    p.line([(8, 8), (8, 13)], "dark")


def placeholder(p):
    p.rect(4, 4, 11, 11, "light", "grey")


def exposed_mark(p):
    # The same strokes as the list draws on made slots, end points left out.
    for (x1, y1, x2, y2, color) in ((-1, 14, 5, 8, "mask"), (2, 14, 8, 8, "mask"), (-1, 9, 5, 15, "mask"),
                                    (2, 9, 8, 15, "mask"), (0, 14, 6, 8, "expo"), (1, 14, 7, 8, "purple"),
                                    (0, 9, 6, 15, "expo"), (1, 9, 7, 15, "purple")):
        steps = max(abs(x2 - x1), abs(y2 - y1))
        for i in range(steps):
            p.pixel(x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps, color)


def office(p, color, letter_lines, document_):
    if document_:
        document(p)
        p.rect(1, 6, 8, 13, color)
    else:
        p.rect(1, 1, 14, 14, color, "dark")
    for points in letter_lines:
        p.line(points, "white")


HOSTS = [("access", [[(3, 12), (4, 7), (6, 12)]]), ("excel", [[(3, 7), (6, 12)], [(6, 7), (3, 12)]]),
         ("powerpoint", [[(3, 12), (3, 7), (6, 7), (6, 9), (3, 9)]]), ("visio", [[(3, 7), (4, 12), (6, 7)]]),
         ("word", [[(2, 7), (3, 12), (4, 9), (5, 12), (6, 7)]])]


def draw_slot(p, slot):
    if slot == 1: folder(p, False)
    elif slot == 2: folder(p, True)
    elif slot == 3: window(p)
    elif slot == 4: window(p, "grey"); p.rect(3, 6, 8, 10, "white", "dark"); p.rect(7, 8, 12, 12, "white", "dark")
    elif slot == 5: window(p); p.rect(6, 7, 15, 15, "white", "dark"); p.rect(7, 8, 14, 9, "title")
    elif slot == 6: window(p); [p.rect(4, y, 11, y + 1, "light", "grey") for y in (6, 9)]
    elif slot == 7: diamonds(p, ["red", "green", "blue", "yellow", "purple"])
    elif slot == 8: diamonds(p, ["pink", "lime", "pastel", "cream", "light"])
    elif slot == 9:
        window(p); [p.rect(x, y, x + 2, y + 2, "light", "grey") for x in (3, 7) for y in (6, 9)]
        p.line([(10, 14), (15, 9)], "orange", 2)
    elif slot == 10: p.ellipse(1, 8, 14, 14, "grey", "dark"); p.poly([(7, 2), (11, 7), (7, 11), (3, 7)], "pink", "dark")
    elif slot == 11: window(p); p.rect(3, 7, 12, 12, "light", "grey"); p.rect(3, 5, 6, 7, "light", "grey")
    elif slot == 12: p.poly([(1, 14), (14, 14), (1, 1)], "teal"); p.rect(6, 2, 13, 11, "white", "dark")
    elif slot == 13: tray(p); p.rect(2, 2, 11, 10, "white", "dark"); p.rect(3, 3, 10, 4, "title"); p.line([(10, 11), (14, 4)], "orange", 2)
    elif slot == 14: tray(p); diamonds(p, ["red", "green", "blue", "yellow", "purple"])
    elif slot == 15: tray(p); gear(p, 8, 6, 4)
    elif slot == 16: tray(p); p.rect(2, 2, 11, 10, "white", "dark"); p.line([(8, 8), (14, 2)], "green", 2)
    elif slot == 17: tray(p); p.rect(2, 2, 13, 10, "white", "dark"); [p.line([(x, 2), (x, 10)], "grey") for x in (5, 8, 11)]
    elif slot == 18: window(p); basic_sign(p)
    elif slot == 19: document(p); p.ellipse(5, 6, 12, 13, "blue", "navy"); p.line([(5, 9), (12, 9)], "lime")
    elif slot == 20: gear(p, 5, 5, 3); gear(p, 10, 10, 4)
    elif slot == 21: p.line([(2, 14), (10, 6)], "brown", 2); p.rect(8, 2, 14, 6, "dark"); p.line([(13, 14), (5, 6)], "grey", 2)
    elif slot == 22: p.rect(1, 2, 14, 13, "lime", "green"); [p.line([(1, y), (14, y)], "green") for y in (5, 8, 11)]; p.line([(4, 12), (11, 5)], "red")
    elif slot == 23: p.rect(1, 1, 14, 14, "brown"); p.rect(3, 3, 12, 12, "pastel"); p.poly([(3, 12), (7, 6), (12, 12)], "green")
    elif slot == 24: document(p); basic_sign(p)
    elif slot == 25: document(p, "light"); basic_sign(p, "grey")
    elif slot == 26: document(p); p.ellipse(4, 6, 12, 11, "white", "blue"); p.ellipse(7, 7, 9, 10, "blue")
    elif slot == 27: capsule(p, "green")
    elif slot == 28: capsule(p, "green"); ball(p)
    elif slot in (29, 31): card(p); hand(p, False); slot == 29 and ball(p)
    elif slot in (30, 32): card(p); hand(p, True); slot == 30 and ball(p)
    elif slot == 33: p.line([(3, 2), (1, 8), (3, 14)], "dark"); p.line([(12, 2), (14, 8), (12, 14)], "dark"); p.line([(5, 8), (10, 8)], "blue", 2); p.line([(7, 5), (7, 11)], "blue", 2)
    elif slot == 34: lightning(p, "yellow")
    elif slot == 35: lightning(p, "orange"); ball(p)
    elif slot in (36, 37): gear(p, 5, 6, 4); p.ellipse(7, 9, 15, 14, "green", "dark"); slot == 37 and ball(p)
    elif slot == 38: capsule(p, "yellow"); ball(p)
    elif slot == 40: p.line([(8, 8), (8, 15)], "dark", 2); p.ellipse(4, 1, 12, 9, "lime", "green")
    elif slot == 41: [p.poly([(cx, cy - 3), (cx + 3, cy), (cx, cy + 3), (cx - 3, cy)], c, "dark") for (cx, cy), c in zip(((4, 4), (11, 4), (4, 11), (11, 11)), ("red", "green", "blue", "yellow"))]
    elif slot == 42: diamonds(p, ["orange", "orange", "orange", "orange", "orange"])
    elif slot == 43: document(p); [p.line([(5, y), (11, y)], "grey") for y in (5, 7, 9, 11)]
    elif slot == 44: p.line([(5, 4), (7, 2), (10, 3), (10, 6), (8, 8), (8, 10)], "red", 2); p.rect(7, 12, 9, 14, "red")
    elif 71 <= slot <= 77: draw_slot(p, {71: 3, 72: 6, 73: 7, 74: 8, 75: 40, 76: 41, 77: 42}[slot]); exposed_mark(p)
    elif slot == 95: [p.rect(1 + k * 2, 1 + k * 2, 10 + k * 2, 9 + k * 2, "white", "dark") for k in range(3)]; p.rect(11, 11, 14, 14, "red")
    elif slot == 96: window(p); p.rect(2, 6, 13, 8, "band")
    elif slot == 97: p.rect(2, 1, 13, 14, "white", "dark"); p.line([(4, 4), (11, 11)], "red", 2); p.line([(11, 4), (4, 11)], "red", 2)
    elif slot == 98: p.rect(2, 2, 13, 13, "white", "light")
    elif 99 <= slot <= 108: color, lines = HOSTS[(slot - 99) % 5]; office(p, color, lines, slot >= 104)
    elif slot == 109: window(p); p.rect(1, 9, 6, 14, "white", "dark"); p.line([(2, 13), (5, 10)], "blue"); p.line([(3, 10), (5, 10), (5, 12)], "blue")
    elif slot in (110, 111): card(p); p.line([(9, 13), (14, 8)], "orange", 2); slot == 111 and ball(p)
    elif slot in (112, 113): box(p, "yellow", second=True); slot == 113 and ball(p)
    elif slot in (114, 115): box(p, "yellow", "="); slot == 115 and ball(p)
    elif slot == 116: box(p, "white", "=")
    elif slot in (117, 118): box(p, "light", "="); slot == 118 and ball(p)
    elif slot == 119: p.line([(3, 3), (1, 8), (3, 13)], "dark"); p.line([(12, 3), (14, 8), (12, 13)], "dark"); cube(p, "purple")
    elif slot == 120: cube(p, "white")
    elif slot in (121, 122): cube(p, "teal"); slot == 122 and ball(p)
    elif slot == 141: p.line([(6, 1), (4, 3), (4, 6), (2, 8), (4, 10), (4, 13), (6, 15)], "dark"); p.line([(9, 1), (11, 3), (11, 6), (13, 8), (11, 10), (11, 13), (9, 15)], "dark")
    elif slot == 142: p.rect(7, 2, 9, 10, "red"); p.rect(7, 12, 9, 14, "red")
    else: placeholder(p)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    image = Image.new("P", (SIZE * COUNT, SIZE), INDEX["mask"])
    image.putpalette([c for name in NAMES for c in COLORS[name]])
    draw = ImageDraw.Draw(image)
    for slot in range(1, COUNT + 1):
        draw_slot(Pic(draw, (slot - 1) * SIZE), slot)
    image.save(sys.argv[1], optimize=False)


if __name__ == "__main__":
    main()
