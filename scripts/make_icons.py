#!/usr/bin/env python3
"""Writes the program's own picture set into data/Icons: coloured squares
with a drawn white symbol (the fixed buttons and window controls) or a short
white label (the numbered buttons), one file per picture name the program asks
for. Run it again after changing the table; the files are committed."""
import os
import struct
import sys
import zlib

# 3 x 5 pixel letters, rows top to bottom, "#" set.
FONT = {
    '0': ["###", "#.#", "#.#", "#.#", "###"], '1': [".#.", "##.", ".#.", ".#.", "###"],
    '2': ["###", "..#", "###", "#..", "###"], '3': ["###", "..#", ".##", "..#", "###"],
    '4': ["#.#", "#.#", "###", "..#", "..#"], '5': ["###", "#..", "###", "..#", "###"],
    '6': ["###", "#..", "###", "#.#", "###"], '7': ["###", "..#", ".#.", ".#.", ".#."],
    '8': ["###", "#.#", "###", "#.#", "###"], '9': ["###", "#.#", "###", "..#", "###"],
    'A': [".#.", "#.#", "###", "#.#", "#.#"], 'B': ["##.", "#.#", "##.", "#.#", "##."],
    'C': [".##", "#..", "#..", "#..", ".##"], 'D': ["##.", "#.#", "#.#", "#.#", "##."],
    'F': ["###", "#..", "##.", "#..", "#.."], 'H': ["#.#", "#.#", "###", "#.#", "#.#"],
    'L': ["#..", "#..", "#..", "#..", "###"], 'O': [".#.", "#.#", "#.#", "#.#", ".#."],
    'Q': [".#.", "#.#", "#.#", "##.", ".##"], 'R': ["##.", "#.#", "##.", "#.#", "#.#"],
    'S': [".##", "#..", ".#.", "..#", "##."], 'U': ["#.#", "#.#", "#.#", "#.#", "###"],
    'W': ["#.#", "#.#", "###", "###", "#.#"], 'X': ["#.#", "#.#", ".#.", "#.#", "#.#"],
    '+': ["...", ".#.", "###", ".#.", "..."], '-': ["...", "...", "###", "...", "..."],
    '?': ["###", "..#", ".##", "...", ".#."], '<': ["..#", ".#.", "#..", ".#.", "..#"],
    '>': ["#..", ".#.", "..#", ".#.", "#.."],
}

BLUE, GREEN, ORANGE, GREY, RED, PURPLE = (40, 90, 170), (40, 130, 70), (200, 110, 30), (100, 100, 110), (170, 40, 40), (110, 60, 150)


def png(width, height, pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def square(size, colour):
    """The coloured square with cut corners that every picture stands on."""
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            corner = (x in (1, size - 2)) and (y in (1, size - 2))
            if not corner:
                pixels[y][x] = colour + (255,)
    return pixels


def picture(size, label, colour):
    pixels = square(size, colour)
    scale = max(1, min((size - 4) // (4 * len(label) - 1), (size - 4) // 5))
    width = (4 * len(label) - 1) * scale
    left, top = (size - width) // 2, (size - 5 * scale) // 2
    for i, ch in enumerate(label):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit != '#':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        pixels[top + row * scale + dy][left + (i * 4 + col) * scale + dx] = (255, 255, 255, 255)
    return png(size, size, pixels)


# Pictures of the fixed tool-bar buttons and the window controls: a white
# symbol drawn on the coloured square (smoothed by sampling each pixel 4 x 4
# times), read at a glance where a letter would read as a code. Coordinates
# are fractions of the square, 0 to 1.
import math


def _segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= width / 2


def _ring(px, py, cx, cy, r, width, gap=None):
    d = math.hypot(px - cx, py - cy)
    if abs(d - r) > width / 2:
        return False
    if gap is None:
        return True
    angle = math.degrees(math.atan2(cy - py, px - cx)) % 360
    lo, hi = gap
    return not (lo <= angle <= hi)


def _triangle(px, py, a, b, c):
    def side(p1, p2):
        return (px - p2[0]) * (p1[1] - p2[1]) - (p1[0] - p2[0]) * (py - p2[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def _box(px, py, x0, y0, x1, y1):
    return x0 <= px <= x1 and y0 <= py <= y1


def _symbol(kind):
    w = 0.11
    if kind in ('zoom+', 'zoom-'):
        def inside(x, y):
            lens = _ring(x, y, 0.42, 0.42, 0.24, w) or _segment(x, y, 0.6, 0.6, 0.82, 0.82, w * 1.3)
            bar = _segment(x, y, 0.31, 0.42, 0.53, 0.42, w * 0.8)
            if kind == 'zoom+':
                bar = bar or _segment(x, y, 0.42, 0.31, 0.42, 0.53, w * 0.8)
            return lens or bar
        return inside
    if kind == 'gear':
        def inside(x, y):
            d = math.hypot(x - 0.5, y - 0.5)
            if d < 0.12:
                return False
            if d <= 0.27:
                return True
            angle = math.atan2(y - 0.5, x - 0.5)
            return d <= 0.38 and (math.cos(8 * angle) > 0.3)
        return inside
    if kind == 'reset':
        def inside(x, y):
            return _ring(x, y, 0.5, 0.52, 0.26, w, gap=(60, 110)) or _triangle(
                x, y, (0.46, 0.14), (0.7, 0.26), (0.5, 0.42))
        return inside
    if kind == 'home':
        def inside(x, y):
            return _triangle(x, y, (0.5, 0.16), (0.16, 0.48), (0.84, 0.48)) or (
                _box(x, y, 0.26, 0.46, 0.74, 0.82) and not _box(x, y, 0.44, 0.6, 0.56, 0.82))
        return inside
    if kind == 'cross':
        return lambda x, y: _segment(x, y, 0.27, 0.27, 0.73, 0.73, w * 1.3) or _segment(x, y, 0.73, 0.27, 0.27, 0.73, w * 1.3)
    if kind in ('plus', 'minus'):
        def inside(x, y):
            bar = _segment(x, y, 0.24, 0.5, 0.76, 0.5, w * 1.4)
            return bar or (kind == 'plus' and _segment(x, y, 0.5, 0.24, 0.5, 0.76, w * 1.4))
        return inside
    if kind in ('left', 'right'):
        if kind == 'right':
            return lambda x, y: _triangle(x, y, (0.32, 0.2), (0.32, 0.8), (0.76, 0.5))
        return lambda x, y: _triangle(x, y, (0.68, 0.2), (0.68, 0.8), (0.24, 0.5))
    if kind in ('locked', 'unlocked'):
        shift = 0.0 if kind == 'locked' else 0.16
        def inside(x, y):
            body = _box(x, y, 0.24, 0.46, 0.76, 0.84) and not _box(x, y, 0.46, 0.58, 0.54, 0.72)
            shackle = y <= 0.47 and _ring(x, y, 0.5 + shift, 0.4 - shift / 2, 0.17, w) and y <= 0.4 - shift / 2
            legs = _segment(x, y, 0.33 + shift, 0.4 - shift / 2, 0.33 + shift, 0.47, w) or (
                kind == 'locked' and _segment(x, y, 0.67, 0.4, 0.67, 0.47, w))
            return body or shackle or legs
        return inside
    if kind in ('door-', 'door+'):
        def inside(x, y):
            frame = _box(x, y, 0.2, 0.18, 0.56, 0.84) and not _box(x, y, 0.28, 0.26, 0.48, 0.84)
            if kind == 'door+':
                arrow = _segment(x, y, 0.86, 0.5, 0.5, 0.5, w) or _triangle(x, y, (0.42, 0.5), (0.58, 0.36), (0.58, 0.64))
            else:
                arrow = _segment(x, y, 0.4, 0.5, 0.76, 0.5, w) or _triangle(x, y, (0.88, 0.5), (0.72, 0.36), (0.72, 0.64))
            return frame or arrow
        return inside
    raise KeyError(kind)


def drawn(size, kind, colour):
    pixels = square(size, colour)
    inside = _symbol(kind)
    samples = 4
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            hits = sum(inside((x + (i + 0.5) / samples) / size, (y + (j + 0.5) / samples) / size)
                       for i in range(samples) for j in range(samples))
            if hits:
                a = hits / (samples * samples)
                r, g, b, _ = pixels[y][x]
                pixels[y][x] = (round(r + (255 - r) * a), round(g + (255 - g) * a), round(b + (255 - b) * a), 255)
    return png(size, size, pixels)


SYMBOLS = {
    'Custom': 'gear', 'Large+': 'zoom+', 'Large-': 'zoom-', 'Reset': 'reset', 'Default': 'home',
    'CloseFrm': 'cross', 'CloseFrm_': 'cross', 'ArrowLt': 'left', 'ArrowRt': 'right', 'ArrowLt_': 'left',
    'ArrowRt_': 'right', 'Locked': 'locked', 'Locked_': 'locked', 'Unlocked': 'unlocked', 'Unlocked_': 'unlocked',
    'Small+': 'plus', 'Small-': 'minus', 'Door-': 'door-', 'Door+': 'door+',
}


def table():
    icons = {}
    for n in range(1, 16):
        icons['F%d' % n] = (32, str(n) if n > 9 else 'F' + str(n), BLUE)
    icons['F13_'] = (16, '13', BLUE)
    icons['F13Off'] = (32, '13', GREY)
    icons['F14Off'] = (32, '14', GREY)
    mapped = {1, 7, 9, 10, 11, 12, 14, 15}
    for n in range(0, 16):
        icons['B%02d' % n] = (32, 'B' + str(n) if n < 10 else str(n), GREEN)
    for n in (0, 1, 8, 9, 11, 15):
        icons['B%02d_' % n] = (16, str(n), GREEN)
    for n in range(1, 16):
        if n not in mapped:
            icons['W%02d' % n] = (32, 'W' + str(n) if n < 10 else str(n), PURPLE)
    for n in (6, 8):
        icons['W%02d_' % n] = (16, str(n), PURPLE)
    for n in range(1, 8):
        icons['X%d' % n] = (32, 'X' + str(n), ORANGE)
    icons.update({
        'ArrowLt': (32, '<', GREY), 'ArrowRt': (32, '>', GREY), 'ArrowLt_': (16, '<', GREY), 'ArrowRt_': (16, '>', GREY),
        'Custom': (32, 'C', GREY), 'Large+': (32, 'A+', GREY), 'Large-': (32, 'A-', GREY), 'Reset': (32, 'R', RED),
        'Default': (32, 'D', GREEN), 'Help': (32, '?', BLUE), 'Help_': (16, '?', BLUE), 'CloseFrm': (32, 'X', RED),
        'CloseFrm_': (16, 'X', RED), 'Locked': (32, 'L', GREY), 'Locked_': (16, 'L', GREY), 'Unlocked': (32, 'U', GREY),
        'Unlocked_': (16, 'U', GREY), 'Quorvel': (32, 'Q', BLUE), 'Door-': (32, 'D-', GREY), 'Door+': (32, 'D+', GREY),
        'Small+': (32, '+', GREY), 'Small-': (32, '-', GREY),
    })
    return icons


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'data', 'Icons')
    os.makedirs(folder, exist_ok=True)
    for name, (size, label, colour) in sorted(table().items()):
        with open(os.path.join(folder, name + '.Png'), 'wb') as out:
            out.write(drawn(size, SYMBOLS[name], colour) if name in SYMBOLS else picture(size, label, colour))


if __name__ == '__main__':
    main()
