#!/usr/bin/env python3
"""Writes the program's own picture set into data/Icons: plain coloured
squares with a short white label, one file per picture name the program asks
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


def picture(size, label, colour):
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            corner = (x in (1, size - 2)) and (y in (1, size - 2))
            if not corner:
                pixels[y][x] = colour + (255,)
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
            out.write(picture(size, label, colour))


if __name__ == '__main__':
    main()
