#!/usr/bin/env python3
"""Writes the merge board's art: the soldier's body and its level look (hats,
weapons, cloaks), the boxes, the sell bin and the cell pieces as primitive
meshes in assets/meshes/, their materials in assets/materials/, and the board
plates "Grid10" to "Grid25" as PNGs in assets/sprites/.

The look climbs in tiers so that a glance tells levels apart: wood and cloth
(0-2), iron (3-5), steel with shoulder guards (6-8), gold (9-11), crystal
(12-14) and a radiant champion (15). Weapons and helmets grow with the level.
Running the script again writes the same bytes.
Usage: tools/make_board_art.py [assets-dir]
"""
import json
import struct
import sys
import zlib
from pathlib import Path

# Colours of the tiers.
WOOD, DARK_WOOD, CLOTH, LEATHER = "#a8763e", "#6e4a24", "#c9b48a", "#8a5a2b"
IRON, DARK_IRON, STEEL, STEEL_DARK = "#9aa3ad", "#5c636b", "#8fb4ff", "#4d6fb0"
GOLD, GOLD_DARK, RED, ROYAL = "#f2c53d", "#c4901c", "#d8433a", "#7b2fbf"
CRYSTAL, CRYSTAL_DARK, RADIANT, WHITE = "#6fe3ff", "#2aa6d6", "#ff5a2e", "#f4f4f4"
SKIN, TUNIC, BOOTS, BELT = "#f1c7a0", "#3a6fd8", "#2b2b38", "#5a3a1e"


def part(shape, size, offset, color, rotation=None):
    p = {"shape": shape, "size": [round(v, 3) for v in size],
         "offset": [round(v, 3) for v in offset], "color": color}
    if rotation:
        p["rotation"] = rotation
    return p


# The soldier faces +z (down the lane); the head sits at y = 1.0.
def body():
    return [
        part("box", [0.15, 0.32, 0.15], [-0.12, 0.16, 0], BOOTS),
        part("box", [0.15, 0.32, 0.15], [0.12, 0.16, 0], BOOTS),
        part("cylinder", [0.5, 0.55, 0.42], [0, 0.58, 0], TUNIC),
        part("cylinder", [0.52, 0.07, 0.44], [0, 0.38, 0], BELT),
        part("box", [0.12, 0.42, 0.12], [-0.31, 0.6, 0], TUNIC, [0, 0, -8]),
        part("box", [0.12, 0.42, 0.12], [0.31, 0.6, 0], TUNIC, [0, 0, 8]),
        part("sphere", [0.13, 0.13, 0.13], [-0.34, 0.38, 0], SKIN),
        part("sphere", [0.13, 0.13, 0.13], [0.34, 0.38, 0], SKIN),
        part("sphere", [0.38, 0.38, 0.38], [0, 1.0, 0], SKIN),
        part("box", [0.05, 0.05, 0.02], [-0.07, 1.03, 0.18], BOOTS),
        part("box", [0.05, 0.05, 0.02], [0.07, 1.03, 0.18], BOOTS),
    ]


def hat(n):
    """Helmets grow from a cloth cap to a radiant crown; from level 6 on the
    hat mesh also carries shoulder guards, from 10 on a chest plate."""
    parts = []
    tier = [CLOTH, LEATHER, LEATHER, IRON, IRON, IRON, STEEL, STEEL, STEEL,
            GOLD, GOLD, GOLD, CRYSTAL, CRYSTAL, CRYSTAL, RADIANT][n]
    trim = [DARK_WOOD, DARK_WOOD, DARK_WOOD, DARK_IRON, DARK_IRON, DARK_IRON,
            STEEL_DARK, STEEL_DARK, STEEL_DARK, GOLD_DARK, GOLD_DARK, RED,
            CRYSTAL_DARK, ROYAL, ROYAL, GOLD][n]
    grow = 1.0 + 0.03 * n
    if n <= 2:
        # Cap or leather helmet.
        parts.append(part("sphere", [0.41 * grow, 0.22 * grow, 0.41 * grow], [0, 1.1, 0], tier))
        parts.append(part("cylinder", [0.44, 0.05, 0.44], [0, 1.04, 0], trim))
    else:
        parts.append(part("sphere", [0.44 * grow, 0.3 * grow, 0.44 * grow], [0, 1.1, 0], tier))
        parts.append(part("cylinder", [0.46 * grow, 0.07, 0.46 * grow], [0, 1.02, 0], trim))
    if n in (2, 5, 8):
        # A spike on top.
        parts.append(part("cone", [0.1, 0.2 * grow, 0.1], [0, 1.32, 0], trim))
    if n in (4, 7, 11, 14):
        # A crest plume from front to back.
        parts.append(part("box", [0.06, 0.16 * grow, 0.42 * grow], [0, 1.3, -0.02], RED if n < 11 else ROYAL))
    if n in (6, 13):
        # Horns.
        parts.append(part("cone", [0.08, 0.26, 0.08], [-0.22, 1.22, 0], WHITE, [0, 0, 35]))
        parts.append(part("cone", [0.08, 0.26, 0.08], [0.22, 1.22, 0], WHITE, [0, 0, -35]))
    if n in (9, 10, 12, 15):
        # A crown's points around the helmet.
        count = 5 if n < 12 else 7
        for i in range(count):
            x = -0.18 + 0.36 * i / (count - 1)
            parts.append(part("cone", [0.07, 0.16 * grow, 0.07], [x, 1.3, 0.05], GOLD if n != 12 else CRYSTAL))
    if n >= 6:
        # Shoulder guards, bigger with every tier.
        s = 0.16 + 0.012 * (n - 6)
        parts.append(part("sphere", [s * 1.3, s, s * 1.3], [-0.29, 0.86, 0], tier))
        parts.append(part("sphere", [s * 1.3, s, s * 1.3], [0.29, 0.86, 0], tier))
    if n >= 10:
        parts.append(part("cylinder", [0.54, 0.3, 0.46], [0, 0.66, 0], tier))
        parts.append(part("box", [0.08, 0.2, 0.02], [0, 0.68, 0.24], trim))
    if n == 15:
        # A halo of light above the crown.
        parts.append(part("cylinder", [0.5, 0.03, 0.5], [0, 1.52, 0], RADIANT))
    return parts


def weapon(n):
    """Held in the right hand (x = 0.34, y = 0.38), pointing up: a stick, then
    blades, axes and hammers that grow with the level; a shield from level 3."""
    hx, hy = 0.36, 0.38
    blade = [WOOD, WOOD, IRON, IRON, IRON, STEEL, STEEL, STEEL, STEEL,
             GOLD, GOLD, GOLD, CRYSTAL, CRYSTAL, CRYSTAL, RADIANT][n]
    grip = [DARK_WOOD] * 3 + [DARK_WOOD] * 3 + [BOOTS] * 3 + [GOLD_DARK] * 3 + [ROYAL] * 3 + [GOLD]
    length = 0.45 + 0.045 * n
    parts = []
    if n <= 1:
        # A stick, then a club.
        parts.append(part("cylinder", [0.06, length, 0.06], [hx, hy + length / 2 - 0.05, 0.04], blade))
        if n == 1:
            parts.append(part("sphere", [0.14, 0.2, 0.14], [hx, hy + length - 0.05, 0.04], DARK_WOOD))
        return parts
    kind = ["sword", "sword", "sword", "sword", "axe", "spear", "sword", "hammer", "sword",
            "halberd", "hammer", "axe", "sword", "axe", "sword"][n - 1]
    parts.append(part("cylinder", [0.06, 0.18, 0.06], [hx, hy, 0.04], grip[n]))
    if kind == "sword":
        width = 0.07 + 0.006 * n
        parts.append(part("box", [0.24 + 0.01 * n, 0.05, 0.08], [hx, hy + 0.1, 0.04], grip[n]))
        parts.append(part("box", [width, length, 0.03], [hx, hy + 0.12 + length / 2, 0.04], blade))
        parts.append(part("cone", [width, 0.1, 0.03], [hx, hy + 0.17 + length, 0.04], blade))
    else:
        shaft = length * 1.2
        parts.append(part("cylinder", [0.05, shaft, 0.05], [hx, hy + shaft / 2, 0.04], grip[n]))
        top = hy + shaft
        if kind == "axe":
            size = 0.18 + 0.012 * n
            parts.append(part("box", [size, size * 1.1, 0.04], [hx + size / 2, top - size / 2, 0.04], blade))
            if n >= 12:
                parts.append(part("box", [size, size * 1.1, 0.04], [hx - size / 2, top - size / 2, 0.04], blade))
        elif kind == "hammer":
            size = 0.16 + 0.012 * n
            parts.append(part("box", [size * 1.6, size, size], [hx, top - size / 2, 0.04], blade))
        elif kind == "spear":
            parts.append(part("cone", [0.1, 0.26, 0.1], [hx, top + 0.1, 0.04], blade))
        else:  # halberd
            parts.append(part("cone", [0.08, 0.28, 0.08], [hx, top + 0.12, 0.04], blade))
            parts.append(part("box", [0.24, 0.2, 0.04], [hx + 0.12, top - 0.08, 0.04], blade))
    if n >= 3:
        # A shield on the left arm, bigger and brighter with the tiers.
        s = 0.28 + 0.018 * n
        face = [None, None, None, WOOD, IRON, IRON, STEEL, STEEL, STEEL,
                GOLD, GOLD, GOLD, CRYSTAL, CRYSTAL, CRYSTAL, RADIANT][n]
        rim = grip[n] if n < 9 else (RED if n < 12 else ROYAL)
        # Cylinders stand along y: turned about x, the disc faces forward.
        parts.append(part("cylinder", [s, 0.05, s * 1.15], [-0.38, 0.6, 0.06], face, [90, 0, 0]))
        parts.append(part("cylinder", [s * 0.45, 0.06, s * 0.5], [-0.38, 0.6, 0.09], rim, [90, 0, 0]))
    if n == 15:
        parts.append(part("sphere", [0.16, 0.16, 0.16], [hx, hy + 0.2 + length, 0.04], WHITE))
    return parts


def cloak(level):
    colour, trim = (RED, GOLD_DARK) if level == 4 else (ROYAL, GOLD)
    return [
        part("box", [0.5, 0.7, 0.04], [0, 0.55, -0.24], colour, [-10, 0, 0]),
        part("box", [0.54, 0.06, 0.06], [0, 0.88, -0.22], trim),
        part("box", [0.5, 0.05, 0.05], [0, 0.21, -0.3], trim, [-10, 0, 0]),
    ]


# Boxes: parts are white so that the "Item" materials give their colours.
def box_body():
    return [part("box", [0.62, 0.42, 0.62], [0, 0.21, 0], WHITE),
            part("box", [0.64, 0.06, 0.64], [0, 0.06, 0], "#d0d0d0")]


def box_lid():
    return [part("box", [0.68, 0.16, 0.68], [0, 0.5, 0], WHITE),
            part("box", [0.14, 0.6, 0.7], [0, 0.27, 0], "#e6e6e6"),
            part("box", [0.12, 0.14, 0.1], [0, 0.4, 0.35], "#bfbfbf")]


def rewarded_box():
    return [
        part("box", [0.64, 0.44, 0.64], [0, 0.22, 0], "#35c46a"),
        part("box", [0.7, 0.16, 0.7], [0, 0.5, 0], "#2a9d55"),
        part("box", [0.14, 0.62, 0.72], [0, 0.29, 0], "#fff6c2"),
        part("box", [0.72, 0.62, 0.14], [0, 0.29, 0], "#fff6c2"),
        # A play sign: a video pays for it.
        part("cone", [0.2, 0.22, 0.06], [0, 0.75, 0], "#ffffff", [0, 0, -90]),
    ]


def waste_basket():
    return [
        part("cylinder", [0.62, 0.5, 0.62], [0, 0.25, 0], "#e05252"),
        part("cylinder", [0.68, 0.06, 0.68], [0, 0.5, 0], "#b83232"),
        part("cylinder", [0.5, 0.02, 0.5], [0, 0.52, 0], "#5a1f1f"),
        # A coin on the front: selling pays.
        part("cylinder", [0.26, 0.04, 0.26], [0, 0.27, -0.32], GOLD, [90, 0, 0]),
        part("box", [0.06, 0.14, 0.03], [0, 0.27, -0.35], GOLD_DARK),
    ]


def black_floor():
    """A one-unit square in its local XY plane (the board plate lies turned)."""
    return [part("box", [1.0, 1.0, 0.02], [0, 0, 0], "#2a2233")]


def select_floor():
    return [part("box", [0.9, 0.02, 0.9], [0, 0.0, 0], "#fff36b")]


def write_json(path, data):
    text = json.dumps(data, separators=(", ", ": "))
    text = text.replace("{\"parts\": [", "{\"parts\": [\n  ").replace("}, {", "},\n  {")
    path.write_text(text.replace("}]}", "}\n]}") + "\n")


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def board_plate(rows):
    """Five columns of rounded tiles, 100 px a cell, the used rows at the
    bottom of a 5 x 5 image (the bottom is the row nearest the camera)."""
    cell = 100
    size = 5 * cell
    light, dark = (236, 226, 196, 255), (214, 200, 160, 255)
    edge = (120, 96, 60, 255)

    def pixel(x, y):
        row_from_bottom = (size - 1 - y) // cell
        if row_from_bottom >= rows:
            return (0, 0, 0, 0)
        cx, cy = x % cell, y % cell
        inset, radius = 5, 14
        dx = max(inset + radius - cx, 0, cx - (cell - 1 - inset - radius))
        dy = max(inset + radius - cy, 0, cy - (cell - 1 - inset - radius))
        d = (dx * dx + dy * dy) ** 0.5
        if d > radius:
            return (0, 0, 0, 0)
        if d > radius - 4:
            return edge
        column = x // cell
        return light if (column + row_from_bottom) % 2 == 0 else dark

    return png(size, size, pixel)


def tuto_hand():
    """A pointing hand, white with a dark outline, 160 x 200 px."""
    w, h = 160, 200

    def inside(x, y):
        # Finger: a rounded bar pointing up; palm: a rounded block below it.
        if 56 <= x <= 92 and 10 <= y <= 120:
            return (y >= 28) or ((x - 74) ** 2 + (y - 28) ** 2 <= 18 ** 2)
        if 30 <= x <= 140 and 100 <= y <= 190:
            cx = min(max(x, 50), 120)
            cy = min(max(y, 120), 170)
            return (x - cx) ** 2 + (y - cy) ** 2 <= 20 ** 2
        return False

    def pixel(x, y):
        if inside(x, y):
            edge = not all(inside(x + dx, y + dy) for dx, dy in ((5, 0), (-5, 0), (0, 5), (0, -5)))
            return (40, 40, 50, 255) if edge else (255, 255, 255, 255)
        return (0, 0, 0, 0)

    return png(w, h, pixel)


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    meshes, materials, sprites = root / "meshes", root / "materials", root / "sprites"
    for folder in (meshes, materials, sprites):
        folder.mkdir(parents=True, exist_ok=True)

    write_json(meshes / "UnitBody.json", {"parts": body()})
    for n in range(16):
        write_json(meshes / f"Hat_{n}.json", {"parts": hat(n)})
        write_json(meshes / f"Weapon_{n}.json", {"parts": weapon(n)})
    for level in (4, 9):
        write_json(meshes / f"Cloak_{level}.json", {"parts": cloak(level)})
    write_json(meshes / "BoxBody.json", {"parts": box_body()})
    write_json(meshes / "BoxLid.json", {"parts": box_lid()})
    write_json(meshes / "RewardedBox.json", {"parts": rewarded_box()})
    write_json(meshes / "WasteBasket.json", {"parts": waste_basket()})
    write_json(meshes / "SelectFloor.json", {"parts": select_floor()})
    write_json(meshes / "BlackFloor.json", {"parts": black_floor()})

    # Normal box: oak with brass bands; purple box: violet with gold bands.
    # From above the lid is what shows, so the two kinds differ there most.
    for name, colour in (("Item1", "#9a6530"), ("Item2", "#e0ac62"),
                         ("Item3", "#6a2bb0"), ("Item4", "#c58cff")):
        (materials / f"{name}.json").write_text(json.dumps({"color": colour}) + "\n")

    for rows in (2, 3, 4, 5):
        (sprites / f"Grid{rows * 5}.png").write_bytes(board_plate(rows))
    (sprites / "TutoHand.png").write_bytes(tuto_hand())


if __name__ == "__main__":
    main()
