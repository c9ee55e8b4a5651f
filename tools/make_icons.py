#!/usr/bin/env python3
"""Writes the game's application icon in the hicolor theme's sizes to
assets/icons/hicolor/<N>x<N>/apps/mergelane.png: the game's purple reward box
on one of its buttons, tinted blue.

Both come from tools/make_sprites.py. Its sprite makers draw on a 128 px
canvas; here their strokes are recorded and drawn again at each size, so the
small icons are drawn, not shrunk, and the large ones stay sharp.
Usage: tools/make_icons.py [output-dir]
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_sprites  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
DESIGN = 128  # the sprite makers' canvas side
BLUE = make_sprites.hexc("#3f8cff")


class Strokes:
    """Stands in for make_sprites.Canvas and keeps what is painted on it."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.calls = []

    def paint(self, sdf, color, soft=1.0, bounds=None):
        self.calls.append((sdf, color, soft))


def strokes_of(make):
    real = make_sprites.Canvas
    make_sprites.Canvas = Strokes
    try:
        return make().calls
    finally:
        make_sprites.Canvas = real


def draw(canvas, calls, box, tint=(1, 1, 1)):
    """Paints `calls` of a design canvas into `box` (x, y, side in design
    units) of `canvas`, colours multiplied by `tint`."""
    bx, by, side = box
    to_design = DESIGN / canvas.w * DESIGN / side  # design units of the sprite per output pixel
    for sdf, color, soft in calls:
        def scaled(x, y, sdf=sdf):
            dx = (x * DESIGN / canvas.w - bx) * DESIGN / side
            dy = (y * DESIGN / canvas.h - by) * DESIGN / side
            return sdf(dx, dy) / to_design
        r, g, b, a = color
        canvas.paint(scaled, (r * tint[0], g * tint[1], b * tint[2], a), soft)


def icon(size):
    c = make_sprites.Canvas(size, size)
    draw(c, strokes_of(make_sprites.button), (4, 4, DESIGN - 8), BLUE[:3])
    draw(c, strokes_of(make_sprites.purple_box), (16, 10, DESIGN - 32))
    return c


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "icons"
    for size in SIZES:
        path = out / "hicolor" / f"{size}x{size}" / "apps" / "mergelane.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(icon(size).png())
        print(path)


if __name__ == "__main__":
    main()
