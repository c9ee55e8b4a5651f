#!/usr/bin/env python3
"""Writes the game screen's sprites to assets/sprites/ as RGBA PNGs, and the
floor pattern textures beside them.

Every shape is drawn from signed distances, so edges are smooth at any size
and running the script again writes the same bytes. Panels and buttons are
white (tinted by the widget's colour) and meant to be drawn sliced: their
corners sit inside the border the screen builder gives them.
Usage: tools/make_sprites.py [output-dir]
"""
import math
import struct
import sys
import zlib
from pathlib import Path


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, sdf, color, soft=1.0, bounds=None):
        """Blends `color` (r, g, b, a in 0..1) over the pixels where sdf < 0,
        with an edge `soft` pixels wide."""
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        cr, cg, cb, ca = color
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cov = 0.5 - d / soft
                if cov <= 0.0:
                    continue
                a = ca * (1.0 if cov >= 1.0 else cov)
                p = self.px[row + x]
                out_a = a + p[3] * (1.0 - a)
                if out_a <= 0.0:
                    continue
                k = p[3] * (1.0 - a)
                p[0] = (cr * a + p[0] * k) / out_a
                p[1] = (cg * a + p[1] * k) / out_a
                p[2] = (cb * a + p[2] * k) / out_a
                p[3] = out_a

    def shade(self, fn):
        """Multiplies every painted pixel's colour by fn(x, y) (a brightness)."""
        for y in range(self.h):
            for x in range(self.w):
                p = self.px[y * self.w + x]
                if p[3] > 0.0:
                    f = fn(x + 0.5, y + 0.5)
                    p[0], p[1], p[2] = min(1.0, p[0] * f), min(1.0, p[1] * f), min(1.0, p[2] * f)

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                a = max(0.0, min(1.0, p[3]))
                raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (p[0], p[1], p[2], a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- shapes

def rrect(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        sign = 1.0
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay <= y < by or by <= y < ay) and x < ax + (y - ay) * ex / ey:
                sign = -sign
        return sign * best
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t) - width / 2
    return d


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def star(cx, cy, outer, inner, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def hexc(text):
    text = text.lstrip("#")
    rgb = [int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    alpha = int(text[6:8], 16) / 255 if len(text) == 8 else 1.0
    return (rgb[0], rgb[1], rgb[2], alpha)


WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)


def shadow_of(color, k=0.72):
    return (color[0] * k, color[1] * k, color[2] * k, color[3])


# ---------------------------------------------------------------- panels

def panel():
    """A plain rounded card; drawn sliced with a 40 px border."""
    c = Canvas(128, 128)
    c.paint(rrect(64, 64, 64, 64, 36), WHITE)
    return c


def card():
    """A card with a darker lip along its bottom edge, so it reads as raised."""
    c = Canvas(128, 128)
    c.paint(rrect(64, 64, 64, 64, 36), (0.78, 0.78, 0.8, 1))
    c.paint(rrect(64, 58, 64, 58, 36), WHITE)
    return c


def button():
    """A chunky button face: a dark lip below, a body, a soft gloss on top."""
    c = Canvas(128, 128)
    c.paint(rrect(64, 64, 64, 64, 40), (0.62, 0.62, 0.66, 1))
    c.paint(rrect(64, 56, 64, 56, 40), (0.92, 0.92, 0.92, 1))
    c.paint(rrect(64, 32, 54, 22, 22), (1, 1, 1, 0.55))
    return c


def panel_shadow():
    """A soft shadow for a panel 128 px inside a 192 px sprite; sliced, 72 px border."""
    c = Canvas(192, 192)
    inner = rrect(96, 100, 64, 64, 40)
    for y in range(c.h):
        for x in range(c.w):
            d = inner(x + 0.5, y + 0.5)
            a = 0.38 * (1.0 - smooth(-6.0, 28.0, d))
            if a > 0.0:
                c.px[y * c.w + x] = [0.0, 0.0, 0.0, a]
    return c


def smooth(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def pill():
    c = Canvas(128, 64)
    c.paint(rrect(64, 32, 64, 32, 32), WHITE)
    return c


def gauge_fill():
    """The spawn gauge's fill, made at the gauge's own shape so a plain stretch keeps it round."""
    c = Canvas(360, 40)
    c.paint(rrect(180, 20, 180, 20, 20), WHITE)
    c.paint(rrect(180, 12, 170, 6, 6), (1, 1, 1, 0.35))
    c.shade(lambda x, y: 1.0 if y < 24 else 0.86)
    return c


def circle_sprite():
    c = Canvas(128, 128)
    c.paint(circle(64, 64, 63), WHITE)
    return c


def ring_sprite():
    c = Canvas(128, 128)
    c.paint(ring(64, 64, 56, 12), WHITE)
    return c


def glow():
    """A round glow that fades to nothing at its rim."""
    c = Canvas(128, 128)
    for y in range(128):
        for x in range(128):
            r = math.hypot(x + 0.5 - 64, y + 0.5 - 64) / 64
            if r < 1.0:
                c.px[y * 128 + x] = [1.0, 1.0, 1.0, (1.0 - r) ** 1.6]
    return c


def rays():
    """A sunburst of twelve soft rays behind rewards."""
    c = Canvas(256, 256)
    for y in range(256):
        for x in range(256):
            dx, dy = x + 0.5 - 128, y + 0.5 - 128
            r = math.hypot(dx, dy) / 128
            if r >= 1.0:
                continue
            a = math.atan2(dy, dx)
            beam = 0.5 + 0.5 * math.cos(a * 12)
            beam = smooth(0.35, 0.75, beam)
            fade = (1.0 - r) ** 1.2
            c.px[y * 256 + x] = [1.0, 1.0, 1.0, beam * fade * 0.9 + (1 - r) ** 3 * 0.4]
    return c


def ribbon():
    """A banner with folded tails; sliced with a 60 px border left and right."""
    c = Canvas(240, 96)
    tail = (0.7, 0.7, 0.72, 1)
    c.paint(polygon([(0, 22), (60, 22), (60, 86), (0, 86), (18, 54)]), tail)
    c.paint(polygon([(240, 22), (180, 22), (180, 86), (240, 86), (222, 54)]), tail)
    c.paint(rrect(120, 44, 96, 36, 10), WHITE)
    c.paint(rrect(120, 26, 90, 10, 8), (1, 1, 1, 0.4))
    return c


# ---------------------------------------------------------------- icons

GOLD = hexc("#ffc531")
GOLD_DARK = hexc("#e08a00")
GOLD_LIGHT = hexc("#fff08a")


def coin():
    c = Canvas(128, 128)
    c.paint(circle(64, 68, 58), GOLD_DARK)
    c.paint(circle(64, 62, 58), GOLD)
    c.paint(ring(64, 62, 44, 6), GOLD_DARK)
    c.paint(star(64, 63, 28, 12), hexc("#f5a300"))
    c.paint(star(64, 60, 26, 11), GOLD_LIGHT)
    c.paint(rrect(44, 30, 14, 6, 6), (1, 1, 1, 0.6))
    return c


def wood():
    c = Canvas(128, 128)
    bark, bark_dark = hexc("#9c5a2a"), hexc("#6e3a18")
    ring_light, ring_dark = hexc("#f2c58a"), hexc("#c98b4f")
    for cy, cx in ((82, 40), (82, 88), (42, 64)):
        c.paint(rrect(cx, cy, 26, 22, 20), bark_dark)
        c.paint(rrect(cx - 2, cy - 2, 24, 20, 18), bark)
        c.paint(circle(cx + 8, cy - 1, 17), ring_dark)
        c.paint(circle(cx + 8, cy - 1, 14), ring_light)
        c.paint(ring(cx + 8, cy - 1, 7, 3), ring_dark)
    return c


def wood_button_face():
    """The camp's wood button: a plank in its own colour, with a darker lip
    below and a gloss on top. Its colour is its own, so a tint of white
    (the press and release tweens' end) leaves it as it is."""
    c = Canvas(280, 180)
    body, lip = hexc("#f2b859"), hexc("#b9772e")
    c.paint(rrect(140, 90, 140, 90, 44), lip)
    c.paint(rrect(140, 80, 140, 80, 44), body)
    c.paint(rrect(140, 40, 116, 20, 20), (1, 1, 1, 0.35))
    return c


def gift(body, body_dark, band, band_dark, shine=False):
    c = Canvas(128, 128)
    if shine:
        c.paint(circle(64, 66, 62), (band[0], band[1], band[2], 0.25))
    c.paint(rrect(64, 82, 50, 38, 10), body_dark)
    c.paint(rrect(64, 78, 50, 36, 10), body)
    c.paint(rrect(64, 46, 56, 14, 8), body_dark)
    c.paint(rrect(64, 43, 56, 13, 8), body)
    c.paint(rrect(64, 80, 11, 40, 3), band_dark)
    c.paint(rrect(64, 78, 10, 38, 3), band)
    c.paint(rrect(64, 44, 11, 15, 3), band)
    # the bow
    c.paint(polygon([(64, 32), (34, 12), (28, 28), (40, 36)]), band_dark)
    c.paint(polygon([(64, 32), (94, 12), (100, 28), (88, 36)]), band_dark)
    c.paint(polygon([(64, 30), (36, 14), (32, 26), (42, 32)]), band)
    c.paint(polygon([(64, 30), (92, 14), (96, 26), (86, 32)]), band)
    c.paint(circle(64, 31, 8), band_dark)
    c.paint(rrect(38, 66, 5, 16, 4), (1, 1, 1, 0.35))
    return c


def normal_box():
    return gift(hexc("#3f8cff"), hexc("#2a5fc4"), hexc("#ffd23f"), hexc("#e0a400"))


def purple_box():
    return gift(hexc("#a24dff"), hexc("#6d26c4"), hexc("#ff7ad9"), hexc("#d0439f"), shine=True)


def chest():
    c = Canvas(128, 128)
    wood_c, wood_d = hexc("#b86b2d"), hexc("#7d4217")
    metal = hexc("#ffd14a")
    c.paint(rrect(64, 86, 52, 32, 8), wood_d)
    c.paint(rrect(64, 84, 50, 30, 8), wood_c)
    c.paint(rrect(64, 46, 52, 22, 18), wood_d)
    c.paint(rrect(64, 44, 50, 20, 16), wood_c)
    for x in (30, 98):
        c.paint(rrect(x, 70, 6, 46, 3), metal)
    c.paint(rrect(64, 62, 54, 5, 2), metal)
    c.paint(rrect(64, 68, 11, 13, 4), hexc("#e0a400"))
    c.paint(rrect(64, 66, 9, 11, 3), metal)
    c.paint(circle(64, 66, 3), wood_d)
    return c


def boss_icon():
    """A horned red brute's face, for the boss intro and the goal panel."""
    c = Canvas(256, 256)
    red, red_dark = hexc("#ff4d4d"), hexc("#b31b2d")
    horn, horn_dark = hexc("#fff1d6"), hexc("#d8c3a0")
    c.paint(polygon([(70, 90), (22, 20), (48, 100)]), horn_dark)
    c.paint(polygon([(186, 90), (234, 20), (208, 100)]), horn_dark)
    c.paint(polygon([(72, 96), (30, 30), (56, 104)]), horn)
    c.paint(polygon([(184, 96), (226, 30), (200, 104)]), horn)
    c.paint(circle(128, 146, 96), red_dark)
    c.paint(circle(128, 138, 92), red)
    # brows and eyes
    c.paint(polygon([(62, 104), (118, 128), (112, 142), (58, 120)]), hexc("#5a0d16"))
    c.paint(polygon([(194, 104), (138, 128), (144, 142), (198, 120)]), hexc("#5a0d16"))
    c.paint(circle(92, 146, 16), WHITE)
    c.paint(circle(164, 146, 16), WHITE)
    c.paint(circle(96, 148, 8), hexc("#2b0a0f"))
    c.paint(circle(160, 148, 8), hexc("#2b0a0f"))
    # mouth with fangs
    c.paint(rrect(128, 196, 48, 18, 16), hexc("#5a0d16"))
    c.paint(polygon([(92, 180), (104, 180), (98, 200)]), WHITE)
    c.paint(polygon([(152, 180), (164, 180), (158, 200)]), WHITE)
    c.paint(rrect(94, 88, 22, 9, 8), (1, 1, 1, 0.35))
    return c


def gear():
    c = Canvas(128, 128)
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append(rrect(64 + 44 * math.cos(a), 64 + 44 * math.sin(a), 12, 12, 4))
    body = union(circle(64, 64, 42), *teeth)
    c.paint(cut(body, circle(64, 64, 17)), WHITE)
    return c


def speaker():
    c = Canvas(128, 128)
    c.paint(polygon([(18, 48), (42, 48), (72, 20), (72, 108), (42, 80), (18, 80)]), WHITE)
    for r in (22, 40):
        arc = cut(ring(70, 64, r, 9), polygon([(70, 0), (70, 128), (0, 128), (0, 0)]))
        c.paint(arc, WHITE)
    return c


def vibrate():
    c = Canvas(128, 128)
    c.paint(cut(rrect(64, 64, 26, 44, 10), rrect(64, 60, 17, 30, 4)), WHITE)
    c.paint(circle(64, 98, 4), WHITE)
    for side in (-1, 1):
        x = 64 + side * 40
        c.paint(segment(x, 44, x + side * 6, 54, 6), WHITE)
        c.paint(segment(x + side * 6, 54, x, 64, 6), WHITE)
        c.paint(segment(x, 64, x + side * 6, 74, 6), WHITE)
        c.paint(segment(x + side * 6, 74, x, 84, 6), WHITE)
    return c


def video():
    """A film camera: the mark of a button that plays a rewarded video."""
    c = Canvas(128, 128)
    c.paint(rrect(54, 66, 40, 30, 10), WHITE)
    c.paint(polygon([(96, 66), (124, 42), (124, 90)]), WHITE)
    c.paint(polygon([(42, 50), (70, 66), (42, 82)]), (0.0, 0.0, 0.0, 0.35))
    return c


def play_triangle():
    c = Canvas(128, 128)
    c.paint(polygon([(34, 18), (108, 64), (34, 110)]), WHITE)
    return c


def home():
    c = Canvas(128, 128)
    c.paint(polygon([(64, 14), (118, 62), (104, 62), (104, 112), (24, 112), (24, 62), (10, 62)]), WHITE)
    c.paint(rrect(64, 92, 13, 20, 4), (0, 0, 0, 0.35))
    return c


def check_mark():
    c = Canvas(128, 128)
    c.paint(union(segment(24, 66, 52, 94, 18), segment(52, 94, 104, 34, 18)), WHITE)
    return c


def close_x():
    c = Canvas(128, 128)
    c.paint(union(segment(32, 32, 96, 96, 20), segment(96, 32, 32, 96, 20)), WHITE)
    return c


def star_icon():
    c = Canvas(128, 128)
    c.paint(star(64, 68, 60, 26), shadow_of(GOLD, 0.8))
    c.paint(star(64, 64, 58, 25), GOLD)
    c.paint(star(64, 62, 34, 15), GOLD_LIGHT)
    return c


def arrow_needle():
    """The roulette's pointer: its base is the sprite's bottom, its tip the top."""
    c = Canvas(64, 200)
    dark, body = hexc("#b3121f"), hexc("#ff3b3b")
    c.paint(polygon([(32, 4), (60, 60), (42, 60), (42, 196), (22, 196), (22, 60), (4, 60)]), dark)
    c.paint(polygon([(32, 12), (52, 56), (37, 56), (37, 190), (27, 190), (27, 56), (12, 56)]), body)
    c.paint(circle(32, 188, 12), dark)
    return c


ROULETTE_W, ROULETTE_H = 640, 112
# Field edges in the bar's own pixels (the bar's centre is x = 320): the
# pivots sit at -130 and 130 of the arrow's frame.
ROULETTE_EDGES = [0, 190, 320, 450, 640]
ROULETTE_VALUES = [2, 3, 5, 4]
ROULETTE_COLORS = ["#38b6ff", "#7ed957", "#ff5757", "#ffbd59"]


def roulette_bar():
    c = Canvas(ROULETTE_W, ROULETTE_H)
    c.paint(rrect(320, 56, 320, 56, 40), hexc("#3a2a6b"))
    inner = rrect(320, 54, 308, 44, 32)
    for i in range(4):
        x0, x1 = ROULETTE_EDGES[i], ROULETTE_EDGES[i + 1]
        col = hexc(ROULETTE_COLORS[i])
        c.paint(lambda x, y, x0=x0, x1=x1: max(inner(x, y), x0 + 3 - x, x - (x1 - 3)), col,
                bounds=(x0, 0, x1, ROULETTE_H))
    c.paint(lambda x, y: max(inner(x, y), y - 34), (1, 1, 1, 0.25))
    return c


def roulette_highlight(value):
    c = Canvas(ROULETTE_W, ROULETTE_H)
    i = ROULETTE_VALUES.index(value)
    x0, x1 = ROULETTE_EDGES[i], ROULETTE_EDGES[i + 1]
    cx, hw = (x0 + x1) / 2, (x1 - x0) / 2
    frame = rrect(cx, 56, hw - 2, 52, 26)
    c.paint(lambda x, y: abs(frame(x, y)) - 5, hexc("#fff36b"))
    c.paint(lambda x, y: max(frame(x, y), -frame(x, y) - 14), (1, 1, 0.6, 0.35))
    return c


def floor_pattern(kind):
    """Light, tileable patterns; the floor material's colour tints them."""
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            if kind == 0:
                v = 1.0 if ((x // 32) + (y // 32)) % 2 == 0 else 0.86
            elif kind == 1:
                v = 1.0 if ((x + y) // 16) % 2 == 0 else 0.88
            else:
                dx, dy = (x % 32) - 15.5, (y % 32) - 15.5
                v = 0.84 if math.hypot(dx, dy) < 7 else 1.0
            c.px[y * 64 + x] = [v, v, v, 1.0]
    return c


SPRITES = {
    "UIPanel": panel,
    "UICard": card,
    "UIButton": button,
    "UIShadow": panel_shadow,
    "UIPill": pill,
    "UIGaugeFill": gauge_fill,
    "UICircle": circle_sprite,
    "UIRing": ring_sprite,
    "UIGlow": glow,
    "UIRays": rays,
    "UIRibbon": ribbon,
    "IconCoin": coin,
    "IconWood": wood,
    "WoodButtonFace": wood_button_face,
    "IconGear": gear,
    "IconSound": speaker,
    "IconVibrate": vibrate,
    "IconVideo": video,
    "IconPlay": play_triangle,
    "IconHome": home,
    "IconCheck": check_mark,
    "IconClose": close_x,
    "IconStar": star_icon,
    "GoalChest": chest,
    "NBox": normal_box,
    "PBox": purple_box,
    "BOSS_ICON_BIG": boss_icon,
    "RouletteArrow": arrow_needle,
    "RouletteBar": roulette_bar,
}
for _value in ROULETTE_VALUES:
    SPRITES["RouletteHL%d" % _value] = lambda v=_value: roulette_highlight(v)
for _kind in range(3):
    SPRITES["T_FloorPattern%d" % _kind] = lambda k=_kind: floor_pattern(k)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sprites"
    out.mkdir(parents=True, exist_ok=True)
    only = set(sys.argv[2:])
    for name, make in SPRITES.items():
        if only and name not in only:
            continue
        (out / (name + ".png")).write_bytes(make().png())
        print(name)


if __name__ == "__main__":
    main()
