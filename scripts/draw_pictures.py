#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's pictures into src/gui/resources: the icon (a note page
with a three-level outline and a red reminder ribbon) at the sizes the tray
and the desktop ask for, and the two pictures of the language toggle.
Pixel-exact rectangles, so the small sizes stay sharp. Run it again after a
change; the PNGs are committed."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'gui', 'resources')

NAVY = (0, 0, 128, 255)       # the window's text colour
PAGE = (192, 255, 255, 255)   # the lists' background
RIBBON = (208, 32, 32, 255)
RIBBON_DARK = (136, 16, 16, 255)
SHADOW = (0, 0, 0, 70)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0..x1-1, y0..y1-1."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = blend(self.px[y][x], colour)

    def frame(self, x0, y0, x1, y1, t, colour):
        self.rect(x0, y0, x1, y0 + t, colour)
        self.rect(x0, y1 - t, x1, y1, colour)
        self.rect(x0, y0, x0 + t, y1, colour)
        self.rect(x1 - t, y0, x1, y1, colour)

    def polygon(self, points, colour, samples=4):
        """Fills a polygon with coverage-weighted edges."""
        for y in range(self.h):
            for x in range(self.w):
                hit = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(points, x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hit += 1
                if hit:
                    r, g, b, a = colour
                    self.px[y][x] = blend(self.px[y][x], (r, g, b, a * hit // (samples * samples)))

    def png(self, path):
        raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
            f.write(chunk(b'IEND', b''))


def blend(under, over):
    r, g, b, a = over
    if a == 255 or under[3] == 0 and a > 0:
        return over if a == 255 else (r, g, b, a)
    if a == 0:
        return under
    ur, ug, ub, ua = under
    out_a = a + ua * (255 - a) // 255
    mix = lambda o, u: (o * a + u * ua * (255 - a) // 255) // max(out_a, 1)
    return (mix(r, ur), mix(g, ug), mix(b, ub), out_a)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


# Per size: page box, border width, the outline rows (indent, end, y) and the
# ribbon (left, right, bottom of the notch), hand-placed on the pixel grid.
ICONS = {
    16: dict(page=(2, 1, 14, 15), t=1, rows=[(4, 9, 4), (6, 11, 7), (8, 11, 10), (6, 11, 12)],
             ribbon=(10, 13, 6)),
    22: dict(page=(3, 1, 19, 21), t=1, rows=[(5, 12, 5), (7, 16, 9), (9, 16, 12), (9, 16, 15), (7, 16, 18)],
             ribbon=(14, 18, 8), thick=2),
    32: dict(page=(4, 2, 28, 30), t=2, rows=[(11, 18, 8), (15, 25, 13), (19, 25, 18), (19, 25, 22), (15, 25, 26)],
             ribbon=(20, 26, 12), thick=2),
    48: dict(page=(6, 3, 42, 45), t=2, rows=[(16, 28, 12), (22, 37, 19), (28, 37, 26), (28, 37, 32), (22, 37, 38)],
             ribbon=(30, 39, 18), thick=3),
}


def icon(size):
    spec = ICONS[size]
    c = Canvas(size, size)
    x0, y0, x1, y1 = spec['page']
    t = spec['t']
    thick = spec.get('thick', 1)
    if size >= 22:
        c.rect(x0 + t, y0 + t, x1 + t, y1 + t, SHADOW)
    c.rect(x0, y0, x1, y1, PAGE)
    c.frame(x0, y0, x1, y1, t, NAVY)
    for indent, end, y in spec['rows']:
        c.rect(indent, y, end, y + thick, NAVY)
        # A bullet before each row shows its level.
        if size >= 32:
            c.rect(indent - thick * 2, y, indent - thick, y + thick, RIBBON)
    left, right, notch = spec['ribbon']
    mid = (left + right) / 2
    depth = max(1, (right - left) // 2)
    c.polygon([(left, y0), (right, y0), (right, notch), (mid, notch - depth), (left, notch)], RIBBON)
    c.rect(left, y0, right, y0 + t, RIBBON_DARK)
    return c


WHITE = (255, 255, 255, 255)
RED = (220, 20, 60, 255)
BLUE = (1, 33, 105, 255)
UK_RED = (200, 16, 46, 255)
EDGE = (64, 64, 64, 255)


def language_picture(polish, focus):
    """40 x 26: twice the toggle's 20 x 13 pixels at 96 dpi."""
    w, h = 40, 26
    c = Canvas(w, h)
    if polish:
        c.rect(0, 0, w, h // 2, WHITE)
        c.rect(0, h // 2, w, h, RED)
    else:
        c.rect(0, 0, w, h, BLUE)
        for (ax, ay, bx, by) in [(0, 0, w, h), (0, h, w, 0)]:
            dx, dy = bx - ax, by - ay
            length = (dx * dx + dy * dy) ** 0.5
            nx, ny = -dy / length, dx / length
            for half, colour in [(3.0, WHITE), (1.2, UK_RED)]:
                c.polygon([(ax + nx * half, ay + ny * half), (bx + nx * half, by + ny * half),
                           (bx - nx * half, by - ny * half), (ax - nx * half, ay - ny * half)], colour)
        c.rect(w // 2 - 5, 0, w // 2 + 5, h, WHITE)
        c.rect(0, h // 2 - 5, w, h // 2 + 5, WHITE)
        c.rect(w // 2 - 3, 0, w // 2 + 3, h, UK_RED)
        c.rect(0, h // 2 - 3, w, h // 2 + 3, UK_RED)
    if focus:
        c.frame(0, 0, w, h, 4, NAVY)
        c.frame(4, 4, w - 4, h - 4, 2, WHITE)
    else:
        c.frame(0, 0, w, h, 2, EDGE)
    return c


def main():
    for size in ICONS:
        icon(size).png(os.path.join(OUT, 'wexli-%d.png' % size))
    icon(48).png(os.path.join(OUT, 'wexli.png'))
    for polish, name in [(True, 'pl'), (False, 'en')]:
        language_picture(polish, False).png(os.path.join(OUT, 'jezyk-%s.png' % name))
        language_picture(polish, True).png(os.path.join(OUT, 'jezyk-%s-focus.png' % name))


if __name__ == '__main__':
    main()
