#!/usr/bin/env python3
"""Writes the cross-promotion clips: short looping sprite strips of three
made-up games, as frame PNGs in assets/sprites/ ("CP<Game>_<frame>"), one
clip asset per game in assets/clips/, and the "VideoList" that promotes them.
Running the script again writes the same bytes.
Usage: tools/make_promo_clips.py [assets-dir]
"""
import json
import math
import sys
from pathlib import Path

from make_board_art import png

SIZE = 192
FRAMES = 8


def clamp(v):
    return max(0, min(255, int(v)))


def racer(frame):
    """A car driving over a striped road."""
    shift = frame * SIZE // FRAMES

    def pixel(x, y):
        if y < 110:
            return (120, 190, 255, 255)
        if 140 <= y < 146 and ((x + shift) // 24) % 2 == 0:
            return (250, 250, 250, 255)
        if y >= 110:
            base = (70, 70, 80, 255)
        cx = 60 + 10 * math.sin(frame / FRAMES * 2 * math.pi)
        if 100 <= y < 130 and cx - 40 <= x < cx + 40:
            return (220, 40, 50, 255)
        for wheel in (cx - 25, cx + 25):
            if (x - wheel) ** 2 + (y - 132) ** 2 < 100:
                return (20, 20, 20, 255)
        return base

    return pixel


def towers(frame):
    """Blocks stacking up, one more each frame."""
    colors = [(255, 190, 60), (90, 200, 120), (80, 150, 240), (230, 90, 160)]

    def pixel(x, y):
        level = (SIZE - 1 - y) // 22
        if level < frame + 1 and 56 <= x < 136 and (SIZE - 1 - y) % 22 < 20:
            r, g, b = colors[level % len(colors)]
            return (r, g, b, 255)
        return (40, 30, 70, 255)

    return pixel


def garden(frame):
    """A flower opening and closing."""
    t = 0.5 - 0.5 * math.cos(frame / FRAMES * 2 * math.pi)
    radius = 18 + 30 * t

    def pixel(x, y):
        dx, dy = x - SIZE / 2, y - 80
        if abs(dx) < 4 and y > 80:
            return (60, 160, 60, 255)
        d = math.hypot(dx, dy)
        if d < 14:
            return (250, 210, 40, 255)
        angle = math.atan2(dy, dx)
        petal = radius * (0.75 + 0.25 * math.cos(6 * angle))
        if d < petal:
            return (clamp(230 + 20 * t), clamp(90 + 60 * t), 170, 255)
        return (200, 235, 200, 255)

    return pixel


GAMES = [
    ("Racer", racer, 3.0, "com.sandbox.lanerush"),
    ("Towers", towers, 1.0, "com.sandbox.stackcity"),
    ("Garden", garden, 2.0, "com.sandbox.bloomtap"),
]


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    (assets / "clips").mkdir(parents=True, exist_ok=True)
    entries = []
    for name, draw, weight, bundle in GAMES:
        frames = []
        for frame in range(FRAMES):
            sprite = f"CP{name}_{frame}"
            (assets / "sprites" / f"{sprite}.png").write_bytes(png(SIZE, SIZE, draw(frame)))
            frames.append(sprite)
        clip = {"type": "VideoClip", "fps": 8.0, "frames": frames}
        (assets / "clips" / f"CP{name}.json").write_text(json.dumps(clip, indent=2) + "\n")
        entries.append({"name": name, "videoClip": f"CP{name}", "weight": weight,
                        "iosUrl": f"https://apps.example.com/app/{bundle}",
                        "androidUrl": f"https://play.example.com/store/apps/details?id={bundle}"})
    listing = {"type": "CPVideoList", "list": entries}
    (assets / "VideoList.json").write_text(json.dumps(listing, indent=2) + "\n")


if __name__ == "__main__":
    main()
