#!/usr/bin/env python3
"""Draws the reader's eleven toolbar pictures as 72 x 72 PNG files.

The pictures are simple line drawings made of strokes, rings, disks and
polygons, drawn four times finer and averaged down so that their edges are
smooth. Only the standard library is used. Run it from anywhere; it writes
the PNG files beside itself:

    python3 lite/ui/main/pictures/make_pictures.py
"""
import math
import os
import struct
import zlib

SIZE = 72
FINE = 4
INK = (0x2B, 0x4A, 0x6F)      # dark slate blue: the strokes
ACCENT = (0xC8, 0x7A, 0x1E)   # amber: one detail per picture
PAPER = (0xF4, 0xF1, 0xE6)    # page fill


def segment(x1, y1, x2, y2, width):
    """A stroke from (x1, y1) to (x2, y2) with round ends."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy or 1e-9
    half = width / 2.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        return px * px + py * py <= half * half
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def ring(cx, cy, r, width, start=None, end=None):
    """A circle's outline; with start and end (degrees, clockwise from east) only that arc."""
    half = width / 2.0

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > half:
            return False
        if start is None:
            return True
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - start) % 360 <= (end - start) % 360
    return inside


def disk(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    """Even-odd fill of a closed polygon."""
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def rect(x1, y1, x2, y2):
    return lambda x, y: x1 <= x <= x2 and y1 <= y <= y2


def rotated(shape, cx, cy, degrees):
    a = math.radians(-degrees)
    c, s = math.cos(a), math.sin(a)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + dx * c - dy * s, cy + dx * s + dy * c)
    return inside


def history():
    return [(ring(36, 38, 22, 6, 300, 240), INK),
            (polygon([(6, 18), (22, 22), (12, 34)]), INK),
            (segment(36, 38, 36, 24, 5), ACCENT),
            (segment(36, 38, 46, 44, 5), ACCENT)]


def passage():
    left = [(8, 18), (34, 24), (34, 60), (8, 54)]
    right = [(64, 18), (38, 24), (38, 60), (64, 54)]
    lines = [segment(13, 28 + 8 * i, 29, 32 + 8 * i, 2.5) for i in range(3)]
    lines += [segment(43, 32 + 8 * i, 59, 28 + 8 * i, 2.5) for i in range(3)]
    return ([(polygon(left), PAPER), (polygon(right), PAPER),
             (polyline(left + [left[0]], 3.5), INK), (polyline(right + [right[0]], 3.5), INK)] +
            [(l, INK) for l in lines] + [(segment(36, 22, 36, 62, 4), ACCENT)])


def commentary():
    page = [(12, 8), (48, 8), (48, 64), (12, 64)]
    shapes = [(polygon(page), PAPER), (polyline(page + [page[0]], 3.5), INK)]
    shapes += [(segment(18, 18 + 9 * i, 42, 18 + 9 * i, 3), INK) for i in range(4)]
    pencil = rotated(rect(46, 30, 58, 66), 52, 48, -35)
    tip = rotated(polygon([(46, 66), (58, 66), (52, 74)]), 52, 48, -35)
    return shapes + [(pencil, ACCENT), (tip, INK)]


def search():
    return [(disk(30, 30, 17), PAPER), (ring(30, 30, 17, 6), INK),
            (segment(43, 43, 62, 62, 9), ACCENT)]


def library():
    return [(rect(10, 16, 22, 58), INK), (rect(25, 10, 37, 58), ACCENT),
            (rotated(rect(42, 16, 54, 58), 48, 58, 14), INK),
            (segment(12, 26, 20, 26, 2.5), PAPER), (segment(27, 20, 35, 20, 2.5), PAPER),
            (segment(6, 61, 66, 61, 5), INK)]


def bookmark():
    ribbon = [(20, 6), (52, 6), (52, 66), (36, 52), (20, 66)]
    return [(polygon(ribbon), ACCENT), (polyline(ribbon + [ribbon[0]], 3.5), INK)]


def arrow(pointing_left):
    shapes = [(polygon([(10, 36), (34, 14), (34, 58)]), INK), (rect(32, 29, 62, 43), INK)]
    if pointing_left:
        return shapes
    return [(lambda x, y, s=s: s(SIZE - x, y), c) for s, c in shapes]


def strongs():
    return [(polyline([(20, 14), (6, 36), (20, 58)], 5), INK),
            (polyline([(52, 14), (66, 36), (52, 58)], 5), INK),
            (segment(31, 20, 27, 52, 4), ACCENT), (segment(45, 20, 41, 52, 4), ACCENT),
            (segment(22, 30, 50, 30, 4), ACCENT), (segment(21, 42, 49, 42, 4), ACCENT)]


def customize():
    teeth = [(rotated(rect(31, 6, 41, 20), 36, 36, 45 * i), INK) for i in range(8)]
    return teeth + [(ring(36, 36, 18, 10), INK), (disk(36, 36, 6), ACCENT)]


def help_picture():
    return [(ring(36, 36, 28, 5), INK),
            (ring(36, 28, 10, 6, 180, 90), ACCENT),
            (segment(46, 28, 36, 40, 6), ACCENT), (segment(36, 40, 36, 44, 6), ACCENT),
            (disk(36, 53, 4), ACCENT)]


PICTURES = {
    "ToolBtnHistory": history,
    "ToolBtnViewPassage": passage,
    "ToolBtnViewCommentary": commentary,
    "ToolBtnSearch": search,
    "ToolBtnViewLibrary": library,
    "ToolBtnBookmark": bookmark,
    "ToolBtnBack": lambda: arrow(True),
    "ToolBtnForward": lambda: arrow(False),
    "ToolBtnStrongs": strongs,
    "ToolbtnCustomize": customize,
    "ToolBtnHelp": help_picture,
}


def render(shapes):
    """Rows of RGBA bytes: each pixel the average of FINE x FINE samples."""
    rows = []
    step = 1.0 / FINE
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(FINE):
                y = py + (sy + 0.5) * step
                for sx in range(FINE):
                    x = px + (sx + 0.5) * step
                    colour = None
                    for shape, c in shapes:
                        if shape(x, y):
                            colour = c
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = FINE * FINE
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // n))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, make in PICTURES.items():
        write_png(os.path.join(folder, name + ".png"), render(make()))


if __name__ == "__main__":
    main()
