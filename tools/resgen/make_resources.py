#!/usr/bin/env python3
"""Generates Vantiro's artwork and key click sounds.

Usage: python3 tools/resgen/make_resources.py [outdir]
       python3 tools/resgen/make_resources.py --keys

The keys' numbers, pressed pictures and rectangles are read from the program's key table,
calculator/keys.h. --keys prints them, one key a line: number, picture, left, top, right and
bottom, and writes nothing.

outdir defaults to the repository's resources/ folder. The script writes:

  images/background_144.bmp   240 x 270 dialog background with the keypad
  images/key_145.bmp .. key_171.bmp   pressed key faces (31 x 25, key 171: 65 x 25)
  images/logo_180.bmp         50 x 54 About box logo
  images/*@2x.bmp, *@3x.bmp   the same pictures drawn at twice and three times the size, for
                              screens with 2 and 3 device pixels per pixel (8 bits per pixel)
  icon_128.png, icon_128_48.png   window / desktop icons (64 x 64 and 48 x 48, RGBA)
  icons/vantiro_16.png .. vantiro_256.png, icons/vantiro.svg   the rest of the icon set
      (16, 22, 24, 32, 128 and 256 pixels, RGBA) and the icon as SVG
  sounds/computer1.wav, computer2.wav, typewriter.wav   key clicks

Only the standard library is used and every random number comes from a generator with a fixed
seed, so a rerun reproduces the same files byte for byte.
"""

import math
import os
import random
import re
import struct
import sys
import zlib

# --------------------------------------------------------------------------------------------
# Layout of the dialog (client pixels)
# --------------------------------------------------------------------------------------------

WIDTH, HEIGHT = 240, 270
KEYPAD_TOP = 156  # first row of the keypad area

# (x, y, width, height) of the boxes behind the upper controls, in drawing order: the captions
# come before the input and result boxes, which overlap them.
UPPER_BOXES = [
    (4, 4, 173, 21),  # category box
    (4, 28, 116, 88),  # left (from) list
    (123, 28, 116, 88),  # right (to) list
    (4, 116, 116, 21),  # left caption
    (123, 116, 112, 21),  # right caption
    (4, 131, 116, 21),  # input
    (123, 131, 116, 21),  # result
]
LOGO_PANEL = (180, 3, 59, 23)  # x 180..238, y 3..25

# How each key's face is drawn: the glyph drawn on it and whether the face is blue, by the
# key's name in calculator/keys.h.
KEY_FACES = {
    "kKey0": ("0", False), "kKey1": ("1", False), "kKey2": ("2", False),
    "kKey3": ("3", False), "kKey4": ("4", False), "kKey5": ("5", False),
    "kKey6": ("6", False), "kKey7": ("7", False), "kKey8": ("8", False),
    "kKey9": ("9", False), "kKeyPoint": (".", False), "kKeyPlus": ("+", False),
    "kKeyMinus": ("minus", False), "kKeyTimes": ("times", False),
    "kKeyDivide": ("divide", False), "kKeyEquals": ("=", False),
    "kKeySignChange": ("+/-", False), "kKeySquareRoot": ("sqrt", False),
    "kKeyReciprocal": ("1/x", False), "kKeyPercent": ("%", False),
    "kKeyBackspace": ("back", True), "kKeyClearEntry": ("CE", True), "kKeyClear": ("C", True),
    "kKeyMemoryClear": ("MC", True), "kKeyMemoryRecall": ("MR", True),
    "kKeyMemoryAdd": ("M+", True), "kKeySwapUnits": ("swap", False),
}

KEY_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "calculator",
                         "keys.h")


def read_keys(path=KEY_TABLE):
    """The keys of the program's key table, in its order: (key number, label, pressed bitmap,
    left, top, right, bottom, blue face)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    numbers = dict((name, int(value)) for name, value in
                   re.findall(r"inline constexpr int (kKey\w+) = (\d+);", text))
    rows = re.findall(r'\{(kKey\w+), u"[^"]*", u"[^"]*", (\d+), '
                      r"\{(\d+), (\d+), (\d+), (\d+)\}", text)
    keys = []
    for name, bitmap, left, top, right, bottom in rows:
        label, blue = KEY_FACES[name]
        keys.append((numbers[name], label, int(bitmap), int(left), int(top), int(right),
                     int(bottom), blue))
    if len(keys) != len(KEY_FACES) or len(set(k[0] for k in keys)) != len(keys):
        raise SystemExit("%s: expected the %d keys once each" % (path, len(KEY_FACES)))
    return keys


KEYS = read_keys()

# --------------------------------------------------------------------------------------------
# Colours
# --------------------------------------------------------------------------------------------

KEYPAD_GROUND = (17, 68, 102)
WHITE = (255, 255, 255)
BOX_FRAME = (44, 60, 86)
GROUND_TOP = (52, 104, 172)
GROUND_BOTTOM = (214, 219, 226)
KEY_OUTLINE = (6, 28, 46)

# Face styles: raised and pressed, for the silver-blue and the blue keys.
FACE_STYLES = {
    ("silver", False): {
        "top": (232, 238, 246),
        "bottom": (186, 200, 218),
        "light": (255, 255, 255),
        "dark": (112, 130, 154),
        "dark2": (150, 166, 188),
        "glyph": (18, 30, 52),
    },
    ("silver", True): {
        "top": (152, 168, 190),
        "bottom": (170, 184, 204),
        "light": (204, 214, 228),
        "dark": (78, 94, 118),
        "dark2": (120, 136, 160),
        "glyph": (10, 20, 40),
    },
    ("blue", False): {
        "top": (84, 142, 218),
        "bottom": (36, 88, 166),
        "light": (160, 200, 246),
        "dark": (14, 40, 88),
        "dark2": (26, 62, 124),
        "glyph": (255, 255, 255),
    },
    ("blue", True): {
        "top": (24, 64, 130),
        "bottom": (32, 78, 150),
        "light": (70, 120, 190),
        "dark": (8, 26, 62),
        "dark2": (16, 44, 96),
        "glyph": (226, 236, 250),
    },
}

ARROW_BLUE_TOP = (48, 118, 226)
ARROW_BLUE_BOTTOM = (18, 66, 170)
ARROW_EDGE = (10, 34, 96)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_colour(c0, c1, t):
    return tuple(lerp(c0[i], c1[i], t) for i in range(3))


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


# --------------------------------------------------------------------------------------------
# Pixel fonts
# --------------------------------------------------------------------------------------------

# Bold key font: 11 rows, 2 pixel strokes, proportional widths.
BOLD = {
    "0": [
        ".#####.",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        ".#####.",
    ],
    "1": [
        "..##..",
        ".###..",
        "####..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "..##..",
        "######",
    ],
    "2": [
        ".#####.",
        "##...##",
        ".....##",
        ".....##",
        "....##.",
        "...##..",
        "..##...",
        ".##....",
        "##.....",
        "##.....",
        "#######",
    ],
    "3": [
        ".#####.",
        "##...##",
        ".....##",
        ".....##",
        "..####.",
        ".....##",
        ".....##",
        ".....##",
        ".....##",
        "##...##",
        ".#####.",
    ],
    "4": [
        "....##.",
        "...###.",
        "..####.",
        ".##.##.",
        "##..##.",
        "##..##.",
        "#######",
        "....##.",
        "....##.",
        "....##.",
        "....##.",
    ],
    "5": [
        "#######",
        "##.....",
        "##.....",
        "##.....",
        "######.",
        ".....##",
        ".....##",
        ".....##",
        ".....##",
        "##...##",
        ".#####.",
    ],
    "6": [
        "..####.",
        ".##....",
        "##.....",
        "##.....",
        "######.",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        ".#####.",
    ],
    "7": [
        "#######",
        ".....##",
        ".....##",
        "....##.",
        "....##.",
        "...##..",
        "...##..",
        "..##...",
        "..##...",
        "..##...",
        "..##...",
    ],
    "8": [
        ".#####.",
        "##...##",
        "##...##",
        "##...##",
        ".#####.",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        ".#####.",
    ],
    "9": [
        ".#####.",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        ".######",
        ".....##",
        ".....##",
        "....##.",
        ".####..",
    ],
    ".": [
        "....",
        "....",
        "....",
        "....",
        "....",
        "....",
        "....",
        ".##.",
        "####",
        "####",
        ".##.",
    ],
    "+": [
        "..........",
        "....##....",
        "....##....",
        "....##....",
        "....##....",
        "##########",
        "##########",
        "....##....",
        "....##....",
        "....##....",
        "....##....",
    ],
    "plus8": [
        "........",
        "........",
        "...##...",
        "...##...",
        "...##...",
        "########",
        "########",
        "...##...",
        "...##...",
        "...##...",
        "........",
    ],
    "minus": [
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "##########",
        "##########",
        "..........",
        "..........",
        "..........",
        "..........",
    ],
    "-": [
        "......",
        "......",
        "......",
        "......",
        "......",
        "######",
        "######",
        "......",
        "......",
        "......",
        "......",
    ],
    "times": [
        "..........",
        "##......##",
        "###....###",
        ".###..###.",
        "..######..",
        "...####...",
        "...####...",
        "..######..",
        ".###..###.",
        "###....###",
        "##......##",
    ],
    "divide": [
        "..........",
        "....##....",
        "....##....",
        "..........",
        "..........",
        "##########",
        "##########",
        "..........",
        "..........",
        "....##....",
        "....##....",
    ],
    "=": [
        "..........",
        "..........",
        "..........",
        "##########",
        "##########",
        "..........",
        "..........",
        "##########",
        "##########",
        "..........",
        "..........",
    ],
    "/": [
        "....##",
        "....##",
        "...##.",
        "...##.",
        "..##..",
        "..##..",
        "..##..",
        ".##...",
        ".##...",
        "##....",
        "##....",
    ],
    "x": [
        ".......",
        ".......",
        ".......",
        ".......",
        "##...##",
        "###.###",
        ".#####.",
        "..###..",
        ".#####.",
        "###.###",
        "##...##",
    ],
    "%": [
        ".###....##",
        "##.##..##.",
        "##.##..##.",
        ".###..##..",
        ".....##...",
        "....##....",
        "...##.....",
        "..##..###.",
        ".##..##.##",
        ".##..##.##",
        "##....###.",
    ],
    "sqrt": [
        "......#######",
        "......##.....",
        "......##.....",
        ".....##......",
        ".....##......",
        ".....##......",
        "##..##.......",
        ".##.##.......",
        "..####.......",
        "..###........",
        "...#.........",
    ],
    "back": [
        "....##.......",
        "...##........",
        "..##.........",
        ".##..........",
        "#############",
        "#############",
        ".##..........",
        "..##.........",
        "...##........",
        "....##.......",
        ".............",
    ],
    "C": [
        "..####.",
        ".##..##",
        "##....#",
        "##.....",
        "##.....",
        "##.....",
        "##.....",
        "##.....",
        "##....#",
        ".##..##",
        "..####.",
    ],
    "E": [
        "######",
        "##....",
        "##....",
        "##....",
        "##....",
        "#####.",
        "##....",
        "##....",
        "##....",
        "##....",
        "######",
    ],
    "M": [
        "##.....##",
        "###...###",
        "####.####",
        "##.###.##",
        "##..#..##",
        "##.....##",
        "##.....##",
        "##.....##",
        "##.....##",
        "##.....##",
        "##.....##",
    ],
    "R": [
        "######.",
        "##...##",
        "##...##",
        "##...##",
        "##...##",
        "######.",
        "##.##..",
        "##..##.",
        "##..##.",
        "##...##",
        "##...##",
    ],
}

# Small font for the Swap Units face: 9 rows, baseline on row 6, descenders on rows 7 and 8.
SMALL = {
    "S": [".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###.", ".....", "....."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....", "....."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."],
    "i": ["#", ".", "#", "#", "#", "#", "#", ".", "."],
    "t": [".#..", ".#..", "####", ".#..", ".#..", ".#.#", "..#.", "....", "...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."],
}

# What each key face shows, as a sequence of BOLD glyphs.
LABEL_GLYPHS = {
    "+/-": (["plus8", "/", "-"], 1),
    "1/x": (["1", "/", "x"], 1),
    "CE": (["C", "E"], 2),
    "MC": (["M", "C"], 2),
    "MR": (["M", "R"], 2),
    "M+": (["M", "plus8"], 2),
}


def glyph_width(rows):
    return max(len(r.rstrip()) for r in rows)


def text_size(font, glyphs, gap):
    w = sum(glyph_width(font[g]) for g in glyphs) + gap * (len(glyphs) - 1)
    h = len(font[glyphs[0]])
    return w, h


# --------------------------------------------------------------------------------------------
# Canvas
# --------------------------------------------------------------------------------------------


class Canvas:
    """A picture drawn at `scale` device pixels per layout pixel (1, 2 or 3).

    The drawing code works in layout pixels (the dialog's client pixels at 1x): set, fill_rect,
    frame_rect, fill_gradient and draw_text address whole cells of scale x scale device pixels,
    and take their colours and glyph shapes at the device's own resolution. `w`, `h`, the
    *_device methods and blend address single device pixels.
    """

    def __init__(self, w, h, colour, scale=1):
        self.scale = scale
        self.w, self.h = w * scale, h * scale
        self.px = [tuple(float(c) for c in colour)] * (self.w * self.h)

    def set_device(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = tuple(float(c) for c in colour)

    def set(self, x, y, colour):
        s = self.scale
        for yy in range(y * s, y * s + s):
            for xx in range(x * s, x * s + s):
                self.set_device(xx, yy, colour)

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        alpha = min(alpha, 1.0)
        old = self.px[y * self.w + x]
        self.px[y * self.w + x] = tuple(lerp(old[i], colour[i], alpha) for i in range(3))

    def fill_rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, colour)

    def fill_gradient(self, x, y, w, h, colour_at):
        """Fills the rectangle row by device row with colour_at(v), where v is the layout row
        (fractional between rows at scales above 1, kept within y .. y + h - 1)."""
        s = self.scale
        for yy in range(y * s, (y + h) * s):
            v = clamp((yy + 0.5) / s - 0.5, y, y + h - 1)
            col = colour_at(v)
            for xx in range(x * s, (x + w) * s):
                self.set_device(xx, yy, col)

    def frame_rect(self, x, y, w, h, colour):
        for xx in range(x, x + w):
            self.set(xx, y, colour)
            self.set(xx, y + h - 1, colour)
        for yy in range(y, y + h):
            self.set(x, yy, colour)
            self.set(x + w - 1, yy, colour)

    def draw_glyph(self, rows, x, y, colour):
        s = self.scale
        for j, row in enumerate(scale_glyph(rows, s)):
            for i, ch in enumerate(row):
                if ch == "#":
                    self.set_device(x * s + i, y * s + j, colour)

    def draw_text(self, font, glyphs, x, y, gap, colour):
        for g in glyphs:
            self.draw_glyph(font[g], x, y, colour)
            x += glyph_width(font[g]) + gap

    def rgb_bytes(self):
        return [tuple(int(round(clamp(c, 0.0, 255.0))) for c in p) for p in self.px]


def scale_glyph(rows, s):
    """The glyph's rows at scale s: itself at 1; at 2 and 3 enlarged by the Scale2x and Scale3x
    rules, which keep its square strokes and straight edges but run its staircases as diagonals
    of single device pixels instead of steps of s x s blocks."""
    if s == 1:
        return rows
    w, h = max(len(r) for r in rows), len(rows)

    def at(i, j):
        return rows[j][i] if 0 <= j < h and 0 <= i < len(rows[j]) else "."

    out = [[""] * (w * s) for _ in range(h * s)]
    for j in range(h):
        for i in range(w):
            a, b, c = at(i - 1, j - 1), at(i, j - 1), at(i + 1, j - 1)
            d, e, f = at(i - 1, j), at(i, j), at(i + 1, j)
            g, hh, k = at(i - 1, j + 1), at(i, j + 1), at(i + 1, j + 1)
            top_left = d == b and b != f and d != hh
            top_right = b == f and b != d and f != hh
            bottom_left = d == hh and d != b and hh != f
            bottom_right = hh == f and d != hh and b != f
            if s == 2:
                cells = [[d if top_left else e, f if top_right else e],
                         [d if bottom_left else e, f if bottom_right else e]]
            else:
                cells = [
                    [d if top_left else e,
                     b if (top_left and e != c) or (top_right and e != a) else e,
                     f if top_right else e],
                    [d if (top_left and e != g) or (bottom_left and e != a) else e,
                     e,
                     f if (top_right and e != k) or (bottom_right and e != c) else e],
                    [d if bottom_left else e,
                     hh if (bottom_left and e != k) or (bottom_right and e != g) else e,
                     f if bottom_right else e],
                ]
            for dj in range(s):
                for di in range(s):
                    out[j * s + dj][i * s + di] = cells[dj][di]
    return ["".join(r) for r in out]


# --------------------------------------------------------------------------------------------
# Two arrows turning in a circle
# --------------------------------------------------------------------------------------------


def _triangle_sdf(px, py, tri):
    """Approximate signed distance (negative inside) to a counter-clockwise triangle."""
    d = -1e9
    for k in range(3):
        ax, ay = tri[k]
        bx, by = tri[(k + 1) % 3]
        ex, ey = bx - ax, by - ay
        n = math.hypot(ex, ey)
        # Outward normal of a counter-clockwise edge is (ey, -ex).
        d = max(d, ((px - ax) * ey - (py - ay) * ex) / n)
    return d


# Shape of the arrows: head half-width (in shaft thicknesses), the angles of the head's base and
# of the tail (degrees, counter-clockwise from 3 o'clock) and the head's length (in half-widths).
HEAD_W, HEAD_DEG, TAIL_DEG, TIP_LEN = 1.8, 50.0, 165.0, 1.4


def arrows_sdf(px, py, r, t):
    """Signed distance to two curved arrows around the origin (math axes, y up).

    r is the radius of the arrows' centre line and t the thickness of their shafts. Each arrow's
    shaft runs from TAIL_DEG to HEAD_DEG (and the same turned by half a turn) and its head points
    clockwise, so the two chase each other round the circle.
    """
    d_ring = abs(math.hypot(px, py) - r) - t / 2.0
    head_w = t * HEAD_W
    best = 1e9
    for base in (0.0, math.pi):
        a0 = base + math.radians(HEAD_DEG)  # head end
        a1 = base + math.radians(TAIL_DEG)  # tail end
        ua = (math.cos(a0), math.sin(a0))
        ub = (math.cos(a1), math.sin(a1))
        # Inside the wedge from a0 counter-clockwise to a1.
        s1 = -(ua[0] * py - ua[1] * px)
        s2 = ub[0] * py - ub[1] * px
        shaft = max(d_ring, s1, s2)
        inner = (ua[0] * (r - head_w), ua[1] * (r - head_w))
        outer = (ua[0] * (r + head_w), ua[1] * (r + head_w))
        # The tip lies on the clockwise tangent at the head's base.
        tip_len = head_w * TIP_LEN
        tip = (ua[0] * r + ua[1] * tip_len, ua[1] * r - ua[0] * tip_len)
        head = _triangle_sdf(px, py, [inner, tip, outer])
        best = min(best, shaft, head)
    return best


def draw_arrows(canvas, cx, cy, r, t, edge=True, ss=4):
    """Anti-aliased blue arrows centred at (cx, cy) in layout pixels, at the canvas's scale."""
    s = canvas.scale
    cx, cy, r, t = cx * s, cy * s, r * s, t * s
    x0, x1 = int(math.floor(cx - r - 2 * t)), int(math.ceil(cx + r + 2 * t))
    y0, y1 = int(math.floor(cy - r - 2 * t)), int(math.ceil(cy + r + 2 * t))
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cov_edge = 0.0
            cov_body = 0.0
            for sj in range(ss):
                for si in range(ss):
                    sx = x + (si + 0.5) / ss - cx
                    sy = cy - (y + (sj + 0.5) / ss)
                    d = arrows_sdf(sx, sy, r, t)
                    if d <= 0.0:
                        cov_body += 1.0
                    if edge and d <= 0.9 * s:
                        cov_edge += 1.0
            cov_edge /= ss * ss
            cov_body /= ss * ss
            shade = clamp((y - (cy - r - t)) / (2 * r + 2 * t), 0.0, 1.0)
            body = lerp_colour(ARROW_BLUE_TOP, ARROW_BLUE_BOTTOM, shade)
            if edge:
                canvas.blend(x, y, ARROW_EDGE, cov_edge)
            canvas.blend(x, y, body, cov_body)


# --------------------------------------------------------------------------------------------
# Silver button (logo and icons)
# --------------------------------------------------------------------------------------------


def _button_sample(dx, dy, radius, arrow_r, arrow_t):
    """Colour of the silver button at offset (dx, dy) from its centre (inside the disc)."""
    dist = math.hypot(dx, dy)
    nx, ny = dx / radius, dy / radius
    # Light from the upper left, a dark rim and a faint inner bevel.
    col = lerp_colour((118, 124, 136), (244, 246, 250), clamp(0.5 - 0.32 * (nx + ny) / 1.414, 0, 1))
    edge = radius - dist
    rim = radius * 0.08
    if edge < rim:
        col = lerp_colour((96, 102, 116), col, edge / rim * 0.6)
    elif edge < rim * 2.2:
        bevel = -(nx + ny) / 1.414
        col = lerp_colour(col, WHITE if bevel > 0 else (150, 156, 168), 0.35 * abs(bevel))
    # A soft specular spot on the upper left.
    sp = math.hypot(nx + 0.42, ny + 0.46)
    if sp < 0.45:
        col = lerp_colour(col, WHITE, 0.45 * (1 - sp / 0.45) ** 2)
    d = arrows_sdf(dx, -dy, arrow_r, arrow_t)
    if d <= 0.0:
        shade = clamp((dy + arrow_r + arrow_t) / (2 * (arrow_r + arrow_t)), 0, 1)
        col = lerp_colour(ARROW_BLUE_TOP, ARROW_BLUE_BOTTOM, shade)
    elif d <= radius * 0.05:
        col = ARROW_EDGE
    return col


def render_button(w, h, cx, cy, radius, ss=4):
    """RGBA pixels (floats, alpha 0..1) of a round silver button with the arrows on it."""
    out = []
    arrow_r = radius * 0.5
    arrow_t = radius * 0.2
    shadow_dx, shadow_dy = radius * 0.05, radius * 0.09
    shadow_r = radius * 1.04
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(ss):
                for si in range(ss):
                    dx = x + (si + 0.5) / ss - cx
                    dy = y + (sj + 0.5) / ss - cy
                    if math.hypot(dx, dy) <= radius:
                        col = _button_sample(dx, dy, radius, arrow_r, arrow_t)
                        acc[0] += col[0]
                        acc[1] += col[1]
                        acc[2] += col[2]
                        acc[3] += 1.0
                    else:
                        # Soft black shadow below and right of the disc.
                        sd = math.hypot(dx - shadow_dx, dy - shadow_dy)
                        if sd <= shadow_r:
                            acc[3] += 0.30 * clamp((shadow_r - sd) / (radius * 0.12), 0, 1)
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                out.append((acc[0] / n / a, acc[1] / n / a, acc[2] / n / a, a))
            else:
                out.append((0.0, 0.0, 0.0, 0.0))
    return out


def button_on_white(w, h, cx, cy, radius, scale=1):
    canvas = Canvas(w, h, WHITE, scale)
    pixels = render_button(canvas.w, canvas.h, cx * scale, cy * scale, radius * scale)
    for i, (r, g, b, a) in enumerate(pixels):
        canvas.blend(i % canvas.w, i // canvas.w, (r, g, b), a)
    return canvas


# --------------------------------------------------------------------------------------------
# Keys
# --------------------------------------------------------------------------------------------


def draw_key(canvas, x0, y0, w, h, label, blue, pressed):
    """Draws one key face with its top-left corner at (x0, y0), raised or pressed."""
    style = FACE_STYLES[("blue" if blue else "silver", pressed)]
    # Face with a vertical gradient.
    canvas.fill_gradient(
        x0 + 1, y0 + 1, w - 2, h - 2,
        lambda v: lerp_colour(style["top"], style["bottom"], (v - y0 - 1) / (h - 3)))
    # Dark outline with cut corners.
    for x in range(1, w - 1):
        canvas.set(x0 + x, y0, KEY_OUTLINE)
        canvas.set(x0 + x, y0 + h - 1, KEY_OUTLINE)
    for y in range(1, h - 1):
        canvas.set(x0, y0 + y, KEY_OUTLINE)
        canvas.set(x0 + w - 1, y0 + y, KEY_OUTLINE)
    # At 1x a corner is one pixel of ground; at larger scales the outline cuts across it.
    s = canvas.scale
    for corner_x, corner_y, right, bottom in ((x0, y0, False, False), (x0 + w - 1, y0, True, False),
                                              (x0, y0 + h - 1, False, True),
                                              (x0 + w - 1, y0 + h - 1, True, True)):
        for j in range(s):
            for i in range(s):
                if i + j >= s:
                    canvas.set_device(corner_x * s + (s - 1 - i if right else i),
                                      corner_y * s + (s - 1 - j if bottom else j), KEY_OUTLINE)
    if pressed:
        # Sunken: shadow along the top and left, light along the bottom and right.
        for x in range(1, w - 1):
            canvas.set(x0 + x, y0 + 1, style["dark"])
            canvas.set(x0 + x, y0 + 2, style["dark2"])
            canvas.set(x0 + x, y0 + h - 2, style["light"])
        for y in range(1, h - 1):
            canvas.set(x0 + 1, y0 + y, style["dark"])
            canvas.set(x0 + w - 2, y0 + y, style["light"])
        for y in range(2, h - 2):
            canvas.set(x0 + 2, y0 + y, style["dark2"])
        dx, dy = 1, 1
    else:
        # Raised: light along the top and left, shadow along the bottom and right.
        for x in range(1, w - 1):
            canvas.set(x0 + x, y0 + 1, style["light"])
            canvas.set(x0 + x, y0 + h - 3, style["dark2"])
            canvas.set(x0 + x, y0 + h - 2, style["dark"])
        for y in range(1, h - 1):
            canvas.set(x0 + 1, y0 + y, style["light"])
        for y in range(2, h - 1):
            canvas.set(x0 + w - 3, y0 + y, style["dark2"])
            canvas.set(x0 + w - 2, y0 + y, style["dark"])
        canvas.set(x0 + 1, y0 + h - 2, style["dark2"])
        canvas.set(x0 + w - 2, y0 + 1, style["dark2"])
        dx, dy = 0, 0
    # Face area without the shading: x 2..w-4, y 2..h-4 (raised); the glyph is centred in it.
    face_x, face_y, face_w, face_h = 2, 2, w - 5, h - 5
    if label == "swap":
        draw_swap_face(canvas, x0 + dx, y0 + dy, w, h, style)
        return
    glyphs, gap = LABEL_GLYPHS.get(label, ([label], 0))
    tw, th = text_size(BOLD, glyphs, gap)
    gx = x0 + face_x + (face_w - tw + 1) // 2 + dx
    gy = y0 + face_y + (face_h - th + 1) // 2 + dy
    canvas.draw_text(BOLD, glyphs, gx, gy, gap, style["glyph"])


def draw_swap_face(canvas, x0, y0, w, h, style):
    icon = 17
    line1, line2 = ["S", "w", "a", "p"], ["U", "n", "i", "t", "s"]
    w1, _ = text_size(SMALL, line1, 1)
    w2, _ = text_size(SMALL, line2, 1)
    text_w = max(w1, w2)
    gap = 5
    total = icon + gap + text_w
    left = x0 + 2 + (w - 5 - total + 1) // 2
    top = y0 + 4
    draw_arrows(canvas, left + icon / 2.0, top + icon / 2.0, 5.8, 2.4, edge=False)
    tx = left + icon + gap
    canvas.draw_text(SMALL, line1, tx + (text_w - w1) // 2, top, 1, style["glyph"])
    canvas.draw_text(SMALL, line2, tx + (text_w - w2) // 2, top + 10, 1, style["glyph"])


# --------------------------------------------------------------------------------------------
# Background
# --------------------------------------------------------------------------------------------


def draw_logo_panel(canvas):
    x0, y0, w, h = LOGO_PANEL
    canvas.fill_gradient(
        x0, y0, w, h, lambda v: lerp_colour((236, 240, 246), (176, 186, 200), (v - y0) / (h - 1)))
    canvas.frame_rect(x0, y0, w, h, BOX_FRAME)
    for x in range(1, w - 1):
        canvas.set(x0 + x, y0 + 1, WHITE)
        canvas.set(x0 + x, y0 + h - 2, (140, 150, 166))
    for y in range(1, h - 1):
        canvas.set(x0 + 1, y0 + y, WHITE)
        canvas.set(x0 + w - 2, y0 + y, (140, 150, 166))
    # Grooves either side of the arrows.
    cx = x0 + w / 2.0
    cy = y0 + h / 2.0
    for gx in (x0 + 6, x0 + 10, x0 + w - 11, x0 + w - 7):
        for y in range(y0 + 6, y0 + h - 6):
            canvas.set(gx, y, (130, 140, 158))
            canvas.set(gx + 1, y, WHITE)
    draw_arrows(canvas, cx, cy + 0.5, 5.4, 2.2, edge=True)


def upper_ground(v):
    """Ground of the upper panel in row v: blue at the top fading to light grey."""
    t = v / (KEYPAD_TOP - 1)
    t = t * t * (3 - 2 * t)
    col = lerp_colour(GROUND_TOP, GROUND_BOTTOM, t)
    return tuple(round(c / 2) * 2 for c in col)  # coarse steps keep the palette small


def make_background(scale=1):
    canvas = Canvas(WIDTH, HEIGHT, KEYPAD_GROUND, scale)
    canvas.fill_gradient(0, 0, WIDTH, KEYPAD_TOP, upper_ground)
    for x, y, w, h in UPPER_BOXES:
        canvas.fill_rect(x, y, w, h, WHITE)
        canvas.frame_rect(x, y, w, h, BOX_FRAME)
    draw_logo_panel(canvas)
    for _, label, _, left, top, right, bottom, blue in KEYS:
        draw_key(canvas, left, top, right - left, bottom - top, label, blue, False)
    return canvas


def make_pressed_key(label, w, h, blue, scale=1):
    canvas = Canvas(w, h, KEYPAD_GROUND, scale)
    draw_key(canvas, 0, 0, w, h, label, blue, True)
    return canvas


# --------------------------------------------------------------------------------------------
# Palette reduction (median cut) and file writers
# --------------------------------------------------------------------------------------------


def quantize(pixels, pinned, max_colours=256):
    """Returns (palette, indices). Pinned colours that occur are kept exactly."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    if len(counts) <= max_colours:
        palette = sorted(counts)
    else:
        keep = sorted(c for c in counts if c in pinned)
        rest = [(c, n) for c, n in sorted(counts.items()) if c not in pinned]
        boxes = [rest]
        while len(boxes) + len(keep) < max_colours:
            best, best_score, best_ch = -1, 0, 0
            for bi, box in enumerate(boxes):
                if len(box) < 2:
                    continue
                for ch in range(3):
                    vals = [c[ch] for c, _ in box]
                    rng = max(vals) - min(vals)
                    score = rng * sum(n for _, n in box) ** 0.5
                    if score > best_score:
                        best, best_score, best_ch = bi, score, ch
            if best < 0:
                break
            box = sorted(boxes[best], key=lambda e: (e[0][best_ch], e[0]))
            total = sum(n for _, n in box)
            acc, cut = 0, 1
            for i, (_, n) in enumerate(box):
                acc += n
                if acc * 2 >= total:
                    cut = clamp(i + 1, 1, len(box) - 1)
                    break
            boxes[best : best + 1] = [box[:cut], box[cut:]]
        palette = list(keep)
        for box in boxes:
            total = sum(n for _, n in box)
            palette.append(
                tuple(int(round(sum(c[ch] * n for c, n in box) / total)) for ch in range(3)))
    lookup = {}
    for c in counts:
        best_i, best_d = 0, None
        for i, p in enumerate(palette):
            d = (c[0] - p[0]) ** 2 * 3 + (c[1] - p[1]) ** 2 * 4 + (c[2] - p[2]) ** 2 * 2
            if best_d is None or d < best_d:
                best_i, best_d = i, d
                if d == 0:
                    break
        lookup[c] = best_i
    return palette, [lookup[p] for p in pixels]


PINNED = {KEYPAD_GROUND, WHITE, BOX_FRAME, KEY_OUTLINE}

# The pictures are drawn for screens of 1, 2 and 3 device pixels per layout pixel.
SCALES = (1, 2, 3)


def write_bmp8(path, canvas):
    pixels = canvas.rgb_bytes()
    palette, indices = quantize(pixels, PINNED)
    w, h = canvas.w, canvas.h
    stride = (w + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytes(indices[y * w : (y + 1) * w])
        rows.append(row + b"\0" * (stride - w))
    image = b"".join(rows)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(image), 2835, 2835, len(palette), 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + image)
    return len(palette)


def write_png_rgba(path, w, h, rgba):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b, a = rgba[y * w + x]
            raw += bytes(int(round(clamp(v, 0.0, 255.0))) for v in (r, g, b, a * 255.0))

    def chunk(kind, data):
        body = kind + data
        crc = zlib.crc32(body) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + body + struct.pack(">I", crc)

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --------------------------------------------------------------------------------------------
# Desktop icon set: the button at the sizes menus, docks and software centres ask for, and the
# same drawing as SVG
# --------------------------------------------------------------------------------------------

# Sizes of icons/vantiro_<size>.png; the 48 and 64 pixel ones are icon_128_48.png and
# icon_128.png, which the window has always used.
ICON_SET_SIZES = (16, 22, 24, 32, 128, 256)


def render_icon(size):
    """RGBA pixels of the program's icon, size x size."""
    return render_button(size, size, size * 0.485, size * 0.48, size * 0.46)


def _svg_colour(c):
    return "#%02x%02x%02x" % tuple(int(round(clamp(v, 0, 255))) for v in c)


def _svg_point(cx, cy, x, y):
    """An SVG coordinate pair for (x, y) in the arrows' math axes (y up) around (cx, cy)."""
    return "%.3f,%.3f" % (cx + x, cy - y)


def _svg_arrow_paths(cx, cy, r, t):
    """Path data of the two arrows of arrows_sdf: each shaft as a ring sector and its head."""
    paths = []
    head_w = t * HEAD_W
    for base in (0.0, math.pi):
        a0 = base + math.radians(HEAD_DEG)
        a1 = base + math.radians(TAIL_DEG)
        ua = (math.cos(a0), math.sin(a0))
        ub = (math.cos(a1), math.sin(a1))
        r_out, r_in = r + t / 2.0, r - t / 2.0
        # The shaft turns counter-clockwise from the head end to the tail end, which is the
        # clockwise direction on screen (sweep flag 0).
        paths.append(
            "M%s A%.3f,%.3f 0 0 0 %s L%s A%.3f,%.3f 0 0 1 %s Z"
            % (_svg_point(cx, cy, ua[0] * r_out, ua[1] * r_out), r_out, r_out,
               _svg_point(cx, cy, ub[0] * r_out, ub[1] * r_out),
               _svg_point(cx, cy, ub[0] * r_in, ub[1] * r_in), r_in, r_in,
               _svg_point(cx, cy, ua[0] * r_in, ua[1] * r_in)))
        tip_len = head_w * TIP_LEN
        paths.append(
            "M%s L%s L%s Z"
            % (_svg_point(cx, cy, ua[0] * (r - head_w), ua[1] * (r - head_w)),
               _svg_point(cx, cy, ua[0] * r + ua[1] * tip_len, ua[1] * r - ua[0] * tip_len),
               _svg_point(cx, cy, ua[0] * (r + head_w), ua[1] * (r + head_w))))
    return paths


def icon_svg():
    """The icon as SVG on a 256 unit canvas, drawn as render_icon draws it."""
    size = 256.0
    cx, cy, radius = size * 0.485, size * 0.48, size * 0.46
    arrow_r, arrow_t = radius * 0.5, radius * 0.2
    face_dark, face_light = (118, 124, 136), (244, 246, 250)
    diag = radius / math.sqrt(2.0)
    # The face shades along the diagonal: 0.5 - 0.32 s of the way to the light colour, where s
    # runs from -1 at the upper left edge to 1 at the lower right.
    face_from = _svg_colour(lerp_colour(face_dark, face_light, 0.82))
    face_to = _svg_colour(lerp_colour(face_dark, face_light, 0.18))
    rim_start = 1.0 - 0.08  # the dark rim fills the outer 8 % of the radius
    bevel_start = 1.0 - 0.08 * 2.2
    shadow_r = radius * 1.04
    shadow_solid = (shadow_r - radius * 0.12) / shadow_r
    spot_cx, spot_cy, spot_r = cx - 0.42 * radius, cy - 0.46 * radius, 0.45 * radius
    spot_stops = "".join(
        '<stop offset="%.2f" stop-color="#ffffff" stop-opacity="%.4f"/>'
        % (f, 0.45 * (1.0 - f) ** 2) for f in (0.0, 0.25, 0.5, 0.75, 1.0))
    arrows = _svg_arrow_paths(cx, cy, arrow_r, arrow_t)
    arrow_top, arrow_bottom = cy - arrow_r - arrow_t, cy + arrow_r + arrow_t
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
        'viewBox="0 0 256 256">',
        "<defs>",
        '<radialGradient id="shadow" gradientUnits="userSpaceOnUse" cx="%.3f" cy="%.3f" '
        'r="%.3f"><stop offset="%.4f" stop-color="#000000" stop-opacity="0.3"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient>'
        % (cx + radius * 0.05, cy + radius * 0.09, shadow_r, shadow_solid),
        '<linearGradient id="face" gradientUnits="userSpaceOnUse" x1="%.3f" y1="%.3f" '
        'x2="%.3f" y2="%.3f"><stop offset="0" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></linearGradient>'
        % (cx - diag, cy - diag, cx + diag, cy + diag, face_from, face_to),
        '<linearGradient id="bevel" gradientUnits="userSpaceOnUse" x1="%.3f" y1="%.3f" '
        'x2="%.3f" y2="%.3f"><stop offset="0" stop-color="#ffffff" stop-opacity="0.3"/>'
        '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="0.5" stop-color="#969ca8" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#969ca8" stop-opacity="0.3"/></linearGradient>'
        % (cx - diag, cy - diag, cx + diag, cy + diag),
        '<radialGradient id="rim" gradientUnits="userSpaceOnUse" cx="%.3f" cy="%.3f" r="%.3f">'
        '<stop offset="%.4f" stop-color="#606674" stop-opacity="0"/>'
        '<stop offset="%.4f" stop-color="#606674" stop-opacity="0.4"/>'
        '<stop offset="1" stop-color="#606674" stop-opacity="1"/></radialGradient>'
        % (cx, cy, radius, rim_start, rim_start),
        '<radialGradient id="spot" gradientUnits="userSpaceOnUse" cx="%.3f" cy="%.3f" r="%.3f">'
        "%s</radialGradient>" % (spot_cx, spot_cy, spot_r, spot_stops),
        '<linearGradient id="arrow" gradientUnits="userSpaceOnUse" x1="0" y1="%.3f" x2="0" '
        'y2="%.3f"><stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
        "</linearGradient>"
        % (arrow_top, arrow_bottom, _svg_colour(ARROW_BLUE_TOP), _svg_colour(ARROW_BLUE_BOTTOM)),
        '<clipPath id="disc"><circle cx="%.3f" cy="%.3f" r="%.3f"/></clipPath>'
        % (cx, cy, radius),
        "</defs>",
        '<circle cx="%.3f" cy="%.3f" r="%.3f" fill="url(#shadow)"/>'
        % (cx + radius * 0.05, cy + radius * 0.09, shadow_r),
        '<circle cx="%.3f" cy="%.3f" r="%.3f" fill="url(#face)"/>' % (cx, cy, radius),
        '<circle cx="%.3f" cy="%.3f" r="%.3f" fill="none" stroke="url(#bevel)" '
        'stroke-width="%.3f"/>'
        % (cx, cy, radius * (rim_start + bevel_start) / 2.0,
           radius * (rim_start - bevel_start)),
        '<circle cx="%.3f" cy="%.3f" r="%.3f" fill="url(#rim)"/>' % (cx, cy, radius),
        '<circle cx="%.3f" cy="%.3f" r="%.3f" fill="url(#spot)" clip-path="url(#disc)"/>'
        % (spot_cx, spot_cy, spot_r),
        # The dark edge reaches 5 % of the radius beyond the arrows; the fill covers its inner
        # half.
        '<g fill="none" stroke="%s" stroke-width="%.3f" stroke-linejoin="miter" '
        'stroke-miterlimit="10">' % (_svg_colour(ARROW_EDGE), radius * 0.1),
    ]
    lines += ['<path d="%s"/>' % d for d in arrows]
    lines.append('</g><g fill="url(#arrow)">')
    lines += ['<path d="%s"/>' % d for d in arrows]
    lines += ["</g>", "</svg>", ""]
    return "\n".join(lines)


def write_icon_set(outdir):
    """Writes icons/vantiro_<size>.png for ICON_SET_SIZES and icons/vantiro.svg."""
    icons = os.path.join(outdir, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SET_SIZES:
        name = "vantiro_%d.png" % size
        write_png_rgba(os.path.join(icons, name), size, size, render_icon(size))
        print("icons/" + name)
    with open(os.path.join(icons, "vantiro.svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(icon_svg())
    print("icons/vantiro.svg")


# --------------------------------------------------------------------------------------------
# Sounds
# --------------------------------------------------------------------------------------------

RATE = 22050
PEAK = 10 ** (-3.0 / 20.0)  # -3 dBFS


class Biquad:
    """RBJ cookbook biquad: 'lp', 'hp' or 'bp' (constant peak gain)."""

    def __init__(self, kind, freq, q):
        w0 = 2 * math.pi * freq / RATE
        alpha = math.sin(w0) / (2 * q)
        cw = math.cos(w0)
        if kind == "lp":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        elif kind == "hp":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        else:
            b = [alpha, 0.0, -alpha]
        a0 = 1 + alpha
        self.b = [v / a0 for v in b]
        self.a = [-2 * cw / a0, (1 - alpha) / a0]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def __call__(self, x):
        y = self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2 - self.a[0] * self.y1
        y -= self.a[1] * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y

    def run(self, xs):
        return [self(x) for x in xs]


def noise_burst(rng, n, attack, tau):
    """White noise with a linear attack of `attack` seconds and an exponential decay."""
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / tau)
        out.append(rng.uniform(-1.0, 1.0) * env)
    return out


def ring(n, freq, tau, phase=0.0, attack=0.0004):
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / tau)
        out.append(math.sin(2 * math.pi * freq * t + phase) * env)
    return out


def mix_into(buf, src, start, gain):
    for i, v in enumerate(src):
        if 0 <= start + i < len(buf):
            buf[start + i] += v * gain


def finish(buf, fade):
    """Normalises to the target peak and fades the last `fade` seconds to silence."""
    nf = int(fade * RATE)
    n = len(buf)
    for i in range(nf):
        buf[n - nf + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / nf)
    peak = max(abs(v) for v in buf)
    scale = PEAK * 32767.0 / peak
    return [int(round(v * scale)) for v in buf]


def click_computer1(rng):
    n = 5760
    buf = [0.0] * n
    start = 24
    tick = Biquad("hp", 2200, 0.7).run(noise_burst(rng, 400, 0.00005, 0.0011))
    mix_into(buf, tick, start, 1.0)
    body = Biquad("bp", 3400, 6.0).run(noise_burst(rng, 900, 0.0001, 0.0025))
    mix_into(buf, body, start, 2.2)
    mix_into(buf, ring(1200, 3150, 0.0035, 0.3), start, 0.35)
    mix_into(buf, ring(1600, 1650, 0.0055, 1.1), start + 6, 0.25)
    mix_into(buf, ring(2000, 420, 0.0080, 0.0, 0.0008), start + 10, 0.22)
    return finish(buf, 0.02)


def click_computer2(rng):
    n = 5760
    buf = [0.0] * n

    def one(start, gain, f1, f2):
        thud = Biquad("lp", 2000, 0.7).run(noise_burst(rng, 1200, 0.0006, 0.0030))
        thud = Biquad("lp", 2600, 0.7).run(thud)
        mix_into(buf, thud, start, 1.0 * gain)
        mix_into(buf, ring(2400, f1, 0.0110, 0.2, 0.0007), start, 0.45 * gain)
        mix_into(buf, ring(2000, f2, 0.0065, 1.3, 0.0007), start + 4, 0.25 * gain)
        mix_into(buf, ring(2600, 260, 0.0120, 0.0, 0.0012), start + 8, 0.30 * gain)

    one(40, 1.0, 880, 1750)
    one(40 + int(0.072 * RATE), 0.7, 800, 1600)
    return finish(buf, 0.02)


def strike_typewriter(rng):
    n = 4578
    buf = [0.0] * n
    start = 20
    impact = Biquad("lp", 5200, 0.7).run(noise_burst(rng, 600, 0.00003, 0.0014))
    mix_into(buf, impact, start, 1.0)
    platen = Biquad("bp", 620, 2.0).run(noise_burst(rng, 1500, 0.0002, 0.010))
    mix_into(buf, platen, start, 1.4)
    mix_into(buf, ring(2200, 135, 0.020, 0.0, 0.0006), start, 0.75)
    mix_into(buf, ring(2000, 255, 0.013, 0.6, 0.0006), start, 0.45)
    # Metallic ring of the type bar: inharmonic partials.
    for freq, tau, gain in ((2350, 0.034, 0.22), (3710, 0.026, 0.15), (5230, 0.019, 0.09),
                            (6890, 0.013, 0.06)):
        mix_into(buf, ring(n, freq, tau, rng.uniform(0, 2 * math.pi), 0.0008), start + 50, gain)
    return finish(buf, 0.02)


def write_wav(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    riff += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)


# --------------------------------------------------------------------------------------------


def main(argv):
    if argv[1:] == ["--keys"]:
        for number, _, bitmap, left, top, right, bottom, _ in KEYS:
            print(number, bitmap, left, top, right, bottom)
        return
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "resources")
    outdir = os.path.normpath(outdir)
    images = os.path.join(outdir, "images")
    sounds = os.path.join(outdir, "sounds")
    os.makedirs(images, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)

    for scale in SCALES:
        suffix = "" if scale == 1 else "@%dx" % scale
        name = "background_144%s.bmp" % suffix
        n = write_bmp8(os.path.join(images, name), make_background(scale))
        print("%s: %d colours" % (name, n))
        for _, label, bitmap, left, top, right, bottom, blue in KEYS:
            key = make_pressed_key(label, right - left, bottom - top, blue, scale)
            write_bmp8(os.path.join(images, "key_%d%s.bmp" % (bitmap, suffix)), key)
        print("key_145%s.bmp .. key_171%s.bmp" % (suffix, suffix))
        name = "logo_180%s.bmp" % suffix
        n = write_bmp8(os.path.join(images, name), button_on_white(50, 54, 25.0, 27.0, 23.0, scale))
        print("%s: %d colours" % (name, n))
    for size, name in ((64, "icon_128.png"), (48, "icon_128_48.png")):
        centre_x, centre_y = size * 0.485, size * 0.48
        rgba = render_button(size, size, centre_x, centre_y, size * 0.46)
        write_png_rgba(os.path.join(outdir, name), size, size, rgba)
        print(name)
    write_icon_set(outdir)

    for name, synth, seed in (("computer1.wav", click_computer1, 101),
                              ("computer2.wav", click_computer2, 202),
                              ("typewriter.wav", strike_typewriter, 303)):
        write_wav(os.path.join(sounds, name), synth(random.Random(seed)))
        print(name)


if __name__ == "__main__":
    main(sys.argv)
