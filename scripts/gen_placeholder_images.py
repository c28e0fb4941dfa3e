#!/usr/bin/env python3
"""Draws the placeholder pictures the main window's forms show (mode and tab icons,
keyboard pictures, list and button icons) at the sizes the forms use, into
resources/images/. Plain shapes only; the real artwork is not part of the project.
Run from anywhere: python3 scripts/gen_placeholder_images.py"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'images')


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def frame(self, x0, y0, x1, y1, c, t=1):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def rounded(self, x0, y0, x1, y1, r, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx = min(max(x, x0 + r), x1 - 1 - r)
                cy = min(max(y, y0 + r), y1 - 1 - r)
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c, inner=-1):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x - cx, y - cy)
                if d <= r and d >= inner:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, t=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            self.disc(x, y, t / 2, c)

    def triangle(self, pts, c):
        (ax, ay), (bx, by), (cx, cy) = pts
        for y in range(int(min(ay, by, cy)), int(max(ay, by, cy)) + 1):
            for x in range(int(min(ax, bx, cx)), int(max(ax, bx, cx)) + 1):
                d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
                d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
                d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.put(x, y, c)

    def save(self, name):
        raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in self.px)

        def chunk(tag, data):
            return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(png)


WHITE = (255, 255, 255, 255)
BLACK = (30, 30, 34, 255)
BODY = (60, 62, 70, 255)
RED = (200, 40, 40, 255)
GREY = (150, 150, 155, 255)


def keyboard(w, h, keys, accent=RED):
    c = Canvas(w, h)
    c.rounded(0, 0, w, h, max(2, h // 10), BODY)
    panel = h * 2 // 5
    c.rect(w // 12, panel // 3, w // 12 + w // 6, panel // 3 + max(2, panel // 3), (120, 200, 255, 255))  # display
    for i in range(5):
        c.disc(w // 2 + i * w // 16, panel // 2, max(1, h // 24), accent)
    kx0, ky0, kx1, ky1 = max(2, w // 40), panel, w - max(2, w // 40), h - max(2, h // 16)
    kw = (kx1 - kx0) / keys
    for k in range(keys):
        x = int(kx0 + k * kw)
        c.rect(x, ky0, int(kx0 + (k + 1) * kw) - 1, ky1, WHITE)
    for k in range(keys - 1):
        if k % 7 in (0, 1, 3, 4, 5):
            x = int(kx0 + (k + 1) * kw - kw * 0.3)
            c.rect(x, ky0, int(x + kw * 0.6), ky0 + (ky1 - ky0) * 3 // 5, BLACK)
    return c


def badge(colour, draw, size=32):
    c = Canvas(size, size)
    c.rounded(1, 1, size - 1, size - 1, 6, colour)
    draw(c)
    return c


def arrows(c):
    c.line(7, 11, 23, 11, WHITE)
    c.triangle([(22, 6), (27, 11), (22, 16)], WHITE)
    c.line(9, 21, 25, 21, WHITE)
    c.triangle([(10, 16), (5, 21), (10, 26)], WHITE)


def box(c):
    c.rect(7, 12, 25, 26, WHITE)
    c.rect(6, 8, 26, 12, WHITE)
    c.rect(14, 12, 18, 26, (0, 0, 0, 60))


def pencil_box(c):
    box(c)
    c.line(18, 4, 27, 13, (255, 220, 80, 255), 3)


def box_arrow(c):
    box(c)
    c.triangle([(20, 14), (28, 19), (20, 24)], (255, 220, 80, 255))


def wave(c):
    for x in range(5, 27):
        y = 16 + 8 * math.sin((x - 5) / 22 * 2 * math.pi * 1.5)
        c.disc(x, y, 1.3, WHITE)


def note(c):
    c.disc(11, 22, 4, WHITE)
    c.rect(14, 7, 16, 22, WHITE)
    c.line(15, 7, 24, 11, WHITE)


def sliders(c):
    for i, pos in enumerate((20, 11, 16)):
        x = 9 + i * 7
        c.rect(x, 6, x + 2, 26, (255, 255, 255, 160))
        c.rect(x - 2, pos, x + 4, pos + 4, WHITE)


def gear(c):
    c.disc(16, 16, 9, WHITE, 4)
    for a in range(8):
        ang = a * math.pi / 4
        c.disc(16 + 10 * math.cos(ang), 16 + 10 * math.sin(ang), 2.2, WHITE)


def monitor():
    c = Canvas(32, 32)
    c.rounded(2, 4, 30, 23, 2, BODY)
    c.rect(4, 6, 28, 21, (110, 170, 230, 255))
    c.rect(13, 23, 19, 27, GREY)
    c.rect(8, 27, 24, 29, GREY)
    return c


def trash(open_lid):
    c = Canvas(32, 32)
    c.rect(8, 11, 24, 29, GREY)
    for x in (11, 15, 19):
        c.rect(x, 14, x + 2, 27, (110, 110, 115, 255))
    if open_lid:
        c.line(6, 8, 20, 2, BODY, 3)
    else:
        c.rect(6, 7, 26, 10, BODY)
        c.rect(13, 4, 19, 7, BODY)
    return c


def reload_icon():
    c = Canvas(32, 32)
    colour = (40, 140, 60, 255)
    for deg in range(40, 330, 2):
        a = math.radians(deg)
        c.disc(16 + 10 * math.cos(a), 16 - 10 * math.sin(a), 1.6, colour)
    c.triangle([(22, 1), (29, 9), (20, 11)], colour)
    return c


def arrow(right):
    c = Canvas(32, 32)
    colour = (40, 110, 200, 255)
    if right:
        c.rect(4, 12, 18, 20, colour)
        c.triangle([(17, 5), (29, 16), (17, 27)], colour)
    else:
        c.rect(14, 12, 28, 20, colour)
        c.triangle([(15, 5), (3, 16), (15, 27)], colour)
    return c


def package(marker=None):
    c = Canvas(32, 32)
    brown = (190, 140, 80, 255)
    c.rect(5, 10, 27, 28, brown)
    c.rect(3, 6, 29, 11, (215, 170, 110, 255))
    c.rect(14, 6, 18, 28, (240, 220, 180, 255))
    if marker == 'new':
        c.disc(25, 7, 5, (255, 220, 40, 255))
    elif marker == 'open':
        c.triangle([(10, 2), (16, 8), (4, 8)], (40, 110, 200, 255))
    elif marker == 'save':
        c.rect(18, 18, 31, 31, (40, 110, 200, 255))
        c.rect(21, 18, 28, 22, WHITE)
    return c


# A 5 x 5 letter for each category picture.
GLYPHS = {
    'A': ['.###.', '#...#', '#####', '#...#', '#...#'],
    'B': ['####.', '#...#', '####.', '#...#', '####.'],
    'C': ['.####', '#....', '#....', '#....', '.####'],
    'D': ['####.', '#...#', '#...#', '#...#', '####.'],
    'E': ['#####', '#....', '####.', '#....', '#####'],
    'G': ['.####', '#....', '#.###', '#...#', '.###.'],
    'H': ['#...#', '#...#', '#####', '#...#', '#...#'],
    'L': ['#....', '#....', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#...#', '#...#'],
    'N': ['#...#', '##..#', '#.#.#', '#..##', '#...#'],
    'P': ['####.', '#...#', '####.', '#....', '#....'],
    'Q': ['.###.', '#...#', '#.#.#', '#..#.', '.##.#'],
    'R': ['####.', '#...#', '####.', '#..#.', '#...#'],
    'S': ['.####', '#....', '.###.', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..'],
    'W': ['#...#', '#...#', '#.#.#', '##.##', '#...#'],
    'Y': ['#...#', '.#.#.', '..#..', '..#..', '..#..'],
    'Z': ['#####', '...#.', '..#..', '.#...', '#####'],
}

# Category pictures of the lists and selectors: (file stem, colour, letter). Every size
# of one category has the same colour, so the small and large pictures read as one.
CATEGORIES = [
    ('all', (90, 90, 100, 255), 'A'),
    ('all_851', (90, 90, 100, 255), 'A'),
    ('arpeggiator', (200, 110, 40, 255), 'R'),
    ('chain', (150, 120, 40, 255), 'C'),
    ('drawbar', (140, 80, 40, 255), 'B'),
    ('drum', (180, 50, 50, 255), 'D'),
    ('dsp', (120, 60, 160, 255), 'E'),
    ('layertone', (40, 130, 170, 255), 'L'),
    ('mps', (70, 140, 90, 255), 'M'),
    ('performance_851', (200, 60, 120, 255), 'P'),
    ('performance_852', (200, 60, 120, 255), 'P'),
    ('phrase', (60, 150, 60, 255), 'H'),
    ('registration', (160, 140, 40, 255), 'G'),
    ('rhythm', (170, 80, 30, 255), 'Y'),
    ('scale', (60, 110, 140, 255), 'S'),
    ('seq', (100, 100, 170, 255), 'Q'),
    ('setting', (110, 110, 120, 255), 'T'),
    ('stepseq', (80, 80, 190, 255), 'Z'),
    ('synth', (40, 90, 190, 255), 'N'),
    ('tone', (30, 120, 200, 255), 'W'),
    ('userwave', (40, 150, 150, 255), 'W'),
]


def category_icon(size, colour, letter):
    c = Canvas(size, size)
    c.rounded(0, 0, size, size, max(2, size // 6), colour)
    scale = max(1, (size - 4) // 7)
    x0 = (size - 5 * scale) // 2
    y0 = (size - 5 * scale) // 2
    for row, bits in enumerate(GLYPHS[letter]):
        for col, bit in enumerate(bits):
            if bit == '#':
                c.rect(x0 + col * scale, y0 + row * scale, x0 + (col + 1) * scale, y0 + (row + 1) * scale, WHITE)
    return c


def category_file_name(stem, size):
    # "performance_851" at 16 px is "performance16_851.png".
    base, _, model = stem.partition('_')
    return f'{base}{size}_{model}.png' if model else f'{base}{size}.png'


def main():
    os.makedirs(OUT, exist_ok=True)
    for model in ('851', '852'):
        keyboard(96, 32, 21).save(f'keyboard_{model}.png')
        keyboard(240, 96, 36).save(f'kbdbig_{model}.png')
        keyboard(32, 32, 8).save(f'windowicon_{model}.png')
    badge((60, 150, 90, 255), arrows).save('tab_transfer.png')
    badge((70, 110, 180, 255), box).save('tab_backup851.png')
    badge((70, 110, 180, 255), box).save('tab_backup.png')
    badge((170, 110, 50, 255), pencil_box).save('tab_packageedit.png')
    badge((150, 90, 160, 255), box_arrow).save('tab_packagetransfer.png')
    badge((40, 140, 160, 255), wave).save('mode_userwave.png')
    badge((200, 120, 40, 255), note).save('tab_audio.png')
    badge((120, 120, 60, 255), sliders).save('mode_parameteredit.png')
    badge((110, 110, 120, 255), gear).save('tab_preference.png')
    monitor().save('pc.png')
    trash(False).save('trash.png')
    trash(True).save('trash2.png')
    reload_icon().save('reload.png')
    arrow(False).save('left.png')
    arrow(True).save('right.png')
    package().save('package.png')
    package('new').save('package_new.png')
    package('open').save('package_open.png')
    package('save').save('savepackage.png')
    Canvas(24, 24).save('spacer_v24.png')
    for stem, colour, letter in CATEGORIES:
        for size in (16, 24):
            category_icon(size, colour, letter).save(category_file_name(stem, size))


if __name__ == '__main__':
    main()
