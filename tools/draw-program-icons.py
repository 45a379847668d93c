#!/usr/bin/python3
"""Draws the window icons of the three programs as PNG files, each in the small (16), big (32) and
desktop (48 pixel) sizes, into toolkit/widgets/pictures/icons/<program>-<resource>-<size>.png:

  analyzer-101    the analyzer's main window: a magnifying glass over a sheet of code
  analyzer-102    the super project window: three linked project boxes
  analyzer-104    the graph window: nodes joined by arrows
  tallyscope-2    the metrics viewer: a bar chart
  plugvale-101    the macro exporter: an Office document handing a module out

Every size is drawn at its own resolution from the same shapes (coordinates on a 32-unit grid),
sampled 4 x 4 times per pixel so that edges are smooth. Plain python3, no other package; run by
hand after changing a drawing, the build compiles the PNG files in.

Usage: draw-program-icons.py [OUTPUT_DIRECTORY]
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48)
SAMPLES = 4
GRID = 32.0

ORANGE = (240, 128, 0, 255)
BROWN = (110, 70, 30, 255)
PAPER = (252, 252, 246, 255)
EDGE = (110, 110, 110, 255)
NAVY = (0, 0, 150, 255)
GREEN = (0, 130, 0, 255)
BLACK = (30, 30, 30, 255)
RED = (190, 20, 20, 255)
LENS = (200, 230, 255, 170)
BLUE = (40, 90, 200, 255)
TEAL = (0, 140, 140, 255)
GOLD = (240, 190, 40, 255)
WORD = (40, 84, 164, 255)
WHITE = (255, 255, 255, 255)


# Shapes: predicates over a point of the 32-unit grid.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def outlined(shape_outer, shape_inner, edge, fill):
    return [(shape_outer, edge), (shape_inner, fill)]


def sheet(x0, y0, x1, y1):
    return outlined(round_rect(x0, y0, x1, y1, 1.5), round_rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 1), EDGE, PAPER)


# The drawings: lists of (shape, colour), painted in order.
def analyzer_main():
    layers = sheet(2, 1, 24, 31)
    code = [(0, 14, NAVY), (1, 11, BLACK), (1, 14, GREEN), (2, 9, BLACK), (1, 12, NAVY), (0, 10, NAVY)]
    for i, (indent, length, colour) in enumerate(code):
        y = 5 + i * 4
        layers.append((rect(5 + indent * 2, y, 5 + indent * 2 + length, y + 1.6), colour))
    layers.append((segment(21, 21, 29.5, 29.5, 4.5), BROWN))
    layers.append((disc(16, 16, 8.5), LENS))
    layers.append((ring(16, 16, 8.5, 2.6), ORANGE))
    return layers


def analyzer_super():
    layers = [(segment(9, 9, 23, 9, 2), EDGE), (segment(9, 9, 16, 23, 2), EDGE), (segment(23, 9, 16, 23, 2), EDGE)]
    for (x, y, colour) in ((3, 3, BLUE), (17, 3, TEAL), (10, 17, ORANGE)):
        layers += outlined(round_rect(x, y, x + 12, y + 12, 2), round_rect(x + 1.3, y + 1.3, x + 10.7, y + 10.7, 1.2),
                           BLACK, colour)
        layers.append((rect(x + 3, y + 4, x + 9, y + 5.4), WHITE))
        layers.append((rect(x + 3, y + 7, x + 7, y + 8.4), WHITE))
    return layers


def arrow_head(x0, y0, x1, y1, size):
    angle = math.atan2(y1 - y0, x1 - x0)
    left = (x1 - size * math.cos(angle - 0.45), y1 - size * math.sin(angle - 0.45))
    right = (x1 - size * math.cos(angle + 0.45), y1 - size * math.sin(angle + 0.45))
    return polygon([(x1, y1), left, right])


def analyzer_graph():
    nodes = {"a": (7, 7), "b": (25, 9), "c": (9, 25), "d": (24, 24)}
    layers = []
    for start, end in (("a", "b"), ("a", "c"), ("b", "d"), ("c", "d")):
        (x0, y0), (x1, y1) = nodes[start], nodes[end]
        length = math.hypot(x1 - x0, y1 - y0)
        # The arrow stops at the edge of the target node.
        tx, ty = x1 - (x1 - x0) * 5.2 / length, y1 - (y1 - y0) * 5.2 / length
        layers.append((segment(x0, y0, tx, ty, 1.8), BLACK))
        layers.append((arrow_head(x0, y0, tx, ty, 4.5), BLACK))
    for name, (x, y) in nodes.items():
        layers.append((disc(x, y, 5), BLACK))
        layers.append((disc(x, y, 3.8), GOLD if name == "a" else BLUE))
    return layers


def tallyscope_main():
    layers = sheet(1, 1, 31, 31)
    layers.append((rect(5, 26, 27, 27.4), BLACK))
    layers.append((rect(5, 5, 6.4, 27.4), BLACK))
    for x, top, colour in ((8.5, 17, BLUE), (14, 9, ORANGE), (19.5, 13, GREEN), (25, 20, RED)):
        layers.append((rect(x - 2, top, x + 2, 26), colour))
    return layers


def plugvale_main():
    layers = outlined(round_rect(1, 3, 19, 29, 1.5), round_rect(2.2, 4.2, 17.8, 27.8, 1), WORD, PAPER)
    layers.append((rect(1, 3, 19, 9), WORD))
    for i in range(4):
        layers.append((rect(4.5, 12 + i * 3.6, 15.5 - (i % 2) * 3, 13.4 + i * 3.6), EDGE))
    layers += sheet(20, 14, 31, 31)
    for i in range(3):
        layers.append((rect(22.5, 18 + i * 3.5, 28.5 - (i % 2) * 2, 19.4 + i * 3.5), NAVY))
    layers.append((segment(12, 22, 22, 10, 3), ORANGE))
    layers.append((arrow_head(12, 22, 25.5, 6, 8), ORANGE))
    return layers


ICONS = {
    "analyzer-101": analyzer_main,
    "analyzer-102": analyzer_super,
    "analyzer-104": analyzer_graph,
    "tallyscope-2": tallyscope_main,
    "plugvale-101": plugvale_main,
}


def render(layers, size):
    scale = GRID / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    # Painted over each other, then averaged as premultiplied colour.
                    cr = cg = cb = ca = 0.0
                    for shape, (lr, lg, lb, la) in layers:
                        if shape(x, y):
                            alpha = la / 255.0
                            cr = lr * alpha + cr * (1 - alpha)
                            cg = lg * alpha + cg * (1 - alpha)
                            cb = lb * alpha + cb * (1 - alpha)
                            ca = alpha + ca * (1 - alpha)
                    r, g, b, a = r + cr, g + cg, b + cb, a + ca
            n = SAMPLES * SAMPLES
            if a == 0:
                row += bytes(4)
            else:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "toolkit", "widgets", "pictures", "icons")
    os.makedirs(out, exist_ok=True)
    for name, drawing in ICONS.items():
        layers = drawing()
        for size in SIZES:
            with open(os.path.join(out, f"{name}-{size}.png"), "wb") as f:
                f.write(png(render(layers, size), size))


if __name__ == "__main__":
    main()
