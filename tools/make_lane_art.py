#!/usr/bin/env python3
"""Writes the lane's art as primitive meshes in assets/meshes/: the enemy and
its shields "Shield_0".."Shield_30" (one per two enemy levels), the cage of a
caged ally, the six bosses "Boss_1".."Boss_6", the box pickup, the TNT crate,
the wood, the reward chest and its lid, the goal line, the wood button's mark,
the camp "Camp_0".."Camp_9", which grows from a lone tent to a castle, and
the lobby's field around it, from behind the camp up to where the lane starts.

Opponents face -z, towards the army running up the lane. Shields climb in
tiers (wood, iron, steel, gold, crystal, obsidian) and grow with the level so
that a glance tells a strong enemy from a weak one.
Running the script again writes the same bytes.
Usage: tools/make_lane_art.py [assets-dir]
"""
import json
import sys
from pathlib import Path

WOOD, DARK_WOOD, IRON, DARK_IRON = "#a8763e", "#6e4a24", "#9aa3ad", "#5c636b"
STEEL, GOLD, GOLD_DARK, CRYSTAL = "#c8d4e6", "#f2c53d", "#c4901c", "#6fe3ff"
OBSIDIAN, EMBER, RED, WHITE, BLACK = "#2d2438", "#ff6a2b", "#d8433a", "#f4f4f4", "#1e1e24"
CANVAS, STONE, ROOF, GRASS = "#e8dcc0", "#b9b4a8", "#b4442e", "#4f9d3a"


def part(shape, size, offset, color, rotation=None):
    p = {"shape": shape, "size": [round(v, 3) for v in size],
         "offset": [round(v, 3) for v in offset], "color": color}
    if rotation:
        p["rotation"] = [round(v, 3) for v in rotation]
    return p


def enemy_body():
    skin, cloth = "#7fae4b", "#5a3550"
    return [
        part("box", [0.17, 0.34, 0.17], [-0.13, 0.17, 0], BLACK),
        part("box", [0.17, 0.34, 0.17], [0.13, 0.17, 0], BLACK),
        part("cylinder", [0.56, 0.56, 0.46], [0, 0.62, 0], cloth),
        part("box", [0.13, 0.44, 0.13], [-0.34, 0.62, 0], skin, [0, 0, 10]),
        part("box", [0.13, 0.44, 0.13], [0.34, 0.62, 0], skin, [0, 0, -10]),
        part("sphere", [0.42, 0.4, 0.4], [0, 1.06, 0], skin),
        part("box", [0.07, 0.05, 0.02], [-0.08, 1.1, -0.2], RED),
        part("box", [0.07, 0.05, 0.02], [0.08, 1.1, -0.2], RED),
        part("cone", [0.06, 0.14, 0.06], [-0.1, 0.96, -0.18], WHITE, [180, 0, 0]),
        part("cone", [0.06, 0.14, 0.06], [0.1, 0.96, -0.18], WHITE, [180, 0, 0]),
    ]


SHIELD_TIERS = [(WOOD, DARK_WOOD), (IRON, DARK_IRON), (STEEL, IRON), (GOLD, GOLD_DARK),
                (CRYSTAL, "#2aa6d6"), (OBSIDIAN, EMBER)]


def shield(index):
    tier = min(index // 5, 5)
    face, rim = SHIELD_TIERS[tier]
    grow = 0.5 + 0.016 * index
    z = -0.34
    parts = []
    if tier in (0, 3):  # round
        parts.append(part("cylinder", [grow + 0.06, 0.06, grow + 0.06], [0, 0.62, z + 0.01], rim, [90, 0, 0]))
        parts.append(part("cylinder", [grow, 0.07, grow], [0, 0.62, z], face, [90, 0, 0]))
    else:  # kite or tower
        height = grow * (1.3 if tier >= 4 else 1.15)
        parts.append(part("box", [grow + 0.06, height + 0.06, 0.05], [0, 0.64, z + 0.01], rim))
        parts.append(part("box", [grow, height, 0.06], [0, 0.64, z], face))
        parts.append(part("cone", [grow * 0.7, 0.2, 0.06], [0, 0.64 - height / 2 - 0.09, z], face, [180, 0, 0]))
    # A flat stud rather than a dome: a sphere costs five times the triangles,
    # and the lane shows a hundred shields at once.
    boss = 0.08 + 0.004 * index
    parts.append(part("cylinder", [boss, boss * 0.5, boss], [0, 0.64, z - 0.04], rim, [90, 0, 0]))
    # Spikes and gems mark the upper levels of each tier.
    for n in range(index % 5):
        x = (n - (index % 5 - 1) / 2) * 0.12
        parts.append(part("cone", [0.05, 0.1, 0.05], [x, 0.64 + grow * 0.62, z], rim))
    return parts


def cage():
    # Square bars: at lane distance they read as round ones for an eighth of
    # the triangles.
    bars = []
    for i in range(6):
        x = -0.45 + i * 0.18
        bars.append(part("box", [0.05, 1.4, 0.05], [x, 0.7, -0.45], IRON))
        bars.append(part("box", [0.05, 1.4, 0.05], [x, 0.7, 0.45], IRON))
        bars.append(part("box", [0.05, 1.4, 0.05], [-0.45, 0.7, -0.45 + i * 0.18], IRON))
        bars.append(part("box", [0.05, 1.4, 0.05], [0.45, 0.7, -0.45 + i * 0.18], IRON))
    bars.append(part("box", [1.0, 0.08, 1.0], [0, 1.42, 0], DARK_IRON))
    bars.append(part("box", [1.0, 0.08, 1.0], [0, 0.04, 0], DARK_IRON))
    bars.append(part("box", [0.22, 0.2, 0.06], [0, 0.8, -0.5], GOLD))
    return bars


def boss(n):
    # Each boss has its own colour and silhouette; all stand about three high.
    if n == 1:  # ogre
        skin, cloth = "#6f9e3f", "#7a4b2a"
        return [
            part("box", [0.5, 0.9, 0.5], [-0.45, 0.45, 0], cloth), part("box", [0.5, 0.9, 0.5], [0.45, 0.45, 0], cloth),
            part("sphere", [2.0, 1.6, 1.4], [0, 1.6, 0], skin),
            part("box", [0.45, 1.2, 0.45], [-1.2, 1.4, 0], skin, [0, 0, 15]),
            part("box", [0.45, 1.2, 0.45], [1.2, 1.4, 0], skin, [0, 0, -15]),
            part("cylinder", [0.35, 1.6, 0.35], [1.45, 0.9, -0.3], DARK_WOOD, [20, 0, 0]),
            part("sphere", [0.9, 0.8, 0.8], [0, 2.7, -0.1], skin),
            part("box", [0.14, 0.1, 0.04], [-0.2, 2.8, -0.5], RED), part("box", [0.14, 0.1, 0.04], [0.2, 2.8, -0.5], RED),
            part("cone", [0.12, 0.3, 0.12], [-0.22, 2.5, -0.42], WHITE, [200, 0, 0]),
            part("cone", [0.12, 0.3, 0.12], [0.22, 2.5, -0.42], WHITE, [200, 0, 0]),
        ]
    if n == 2:  # stone golem with crystals
        return [
            part("box", [0.7, 0.9, 0.7], [-0.5, 0.45, 0], STONE), part("box", [0.7, 0.9, 0.7], [0.5, 0.45, 0], STONE),
            part("box", [2.2, 1.5, 1.3], [0, 1.65, 0], "#8d8a80"),
            part("box", [0.7, 1.5, 0.7], [-1.5, 1.5, 0], STONE), part("box", [0.7, 1.5, 0.7], [1.5, 1.5, 0], STONE),
            part("box", [0.9, 0.8, 0.8], [0, 2.8, 0], STONE),
            part("box", [0.5, 0.12, 0.04], [0, 2.85, -0.42], CRYSTAL),
            part("cone", [0.35, 0.8, 0.35], [-0.6, 2.7, 0.2], CRYSTAL), part("cone", [0.3, 0.6, 0.3], [0.7, 2.6, 0.2], CRYSTAL),
            part("cone", [0.25, 0.5, 0.25], [0, 3.3, 0.1], CRYSTAL),
        ]
    if n == 3:  # horned demon
        skin = "#b8282a"
        return [
            part("box", [0.5, 1.0, 0.5], [-0.4, 0.5, 0], BLACK), part("box", [0.5, 1.0, 0.5], [0.4, 0.5, 0], BLACK),
            part("cylinder", [1.6, 1.4, 1.1], [0, 1.7, 0], skin),
            part("box", [1.2, 1.3, 0.1], [-1.3, 2.0, 0.4], "#5a1416", [0, 30, 20]),
            part("box", [1.2, 1.3, 0.1], [1.3, 2.0, 0.4], "#5a1416", [0, -30, -20]),
            part("sphere", [0.8, 0.8, 0.8], [0, 2.8, 0], skin),
            part("cone", [0.2, 0.8, 0.2], [-0.35, 3.4, 0], "#f2e6c8", [0, 0, 25]),
            part("cone", [0.2, 0.8, 0.2], [0.35, 3.4, 0], "#f2e6c8", [0, 0, -25]),
            part("box", [0.14, 0.1, 0.04], [-0.17, 2.85, -0.4], GOLD), part("box", [0.14, 0.1, 0.04], [0.17, 2.85, -0.4], GOLD),
            part("cylinder", [0.12, 2.4, 0.12], [1.0, 1.4, -0.4], BLACK), part("cone", [0.5, 0.5, 0.12], [1.0, 2.7, -0.4], EMBER),
        ]
    if n == 4:  # ice giant
        ice = "#9fd8ff"
        return [
            part("box", [0.6, 1.1, 0.6], [-0.45, 0.55, 0], "#4f7fb0"), part("box", [0.6, 1.1, 0.6], [0.45, 0.55, 0], "#4f7fb0"),
            part("cylinder", [1.8, 1.6, 1.2], [0, 1.9, 0], ice),
            part("box", [0.5, 1.5, 0.5], [-1.25, 1.7, 0], ice, [0, 0, 12]), part("box", [0.5, 1.5, 0.5], [1.25, 1.7, 0], ice, [0, 0, -12]),
            part("sphere", [0.8, 0.8, 0.8], [0, 3.0, 0], ice),
            part("cone", [1.0, 0.5, 1.0], [0, 3.5, 0], WHITE),
            part("box", [0.5, 0.1, 0.04], [0, 3.05, -0.4], "#0d3b66"),
            part("cone", [0.3, 0.9, 0.3], [-0.9, 2.8, 0], WHITE), part("cone", [0.3, 0.9, 0.3], [0.9, 2.8, 0], WHITE),
        ]
    if n == 5:  # dark knight
        armour, cape = "#3b3450", "#6b1f7a"
        return [
            part("box", [0.5, 1.1, 0.5], [-0.38, 0.55, 0], armour), part("box", [0.5, 1.1, 0.5], [0.38, 0.55, 0], armour),
            part("box", [2.4, 1.9, 0.2], [0, 1.9, 0.55], cape),
            part("box", [1.5, 1.4, 0.9], [0, 1.8, 0], armour),
            part("sphere", [0.7, 0.5, 0.7], [-0.95, 2.45, 0], "#5c5478"), part("sphere", [0.7, 0.5, 0.7], [0.95, 2.45, 0], "#5c5478"),
            part("box", [0.75, 0.85, 0.75], [0, 2.95, 0], armour),
            part("box", [0.5, 0.08, 0.04], [0, 3.0, -0.39], "#b86bff"),
            part("cone", [0.15, 0.5, 0.15], [0, 3.55, 0], "#b86bff"),
            part("box", [0.16, 2.8, 0.08], [1.2, 1.7, -0.5], "#c9c4de"), part("box", [0.6, 0.1, 0.12], [1.2, 0.8, -0.5], GOLD),
        ]
    # 6: golden dragon
    scale, wing = GOLD, "#e08a1e"
    return [
        part("box", [0.5, 0.8, 0.6], [-0.6, 0.4, 0.2], GOLD_DARK), part("box", [0.5, 0.8, 0.6], [0.6, 0.4, 0.2], GOLD_DARK),
        part("sphere", [1.8, 1.4, 2.0], [0, 1.4, 0.3], scale),
        part("box", [1.8, 0.1, 1.2], [-1.6, 2.2, 0.4], wing, [0, 0, 25]), part("box", [1.8, 0.1, 1.2], [1.6, 2.2, 0.4], wing, [0, 0, -25]),
        part("cylinder", [0.5, 1.2, 0.5], [0, 2.3, -0.5], scale, [-30, 0, 0]),
        part("box", [0.8, 0.6, 1.0], [0, 2.9, -0.9], scale),
        part("box", [0.14, 0.1, 0.04], [-0.2, 3.05, -1.41], RED), part("box", [0.14, 0.1, 0.04], [0.2, 3.05, -1.41], RED),
        part("cone", [0.15, 0.5, 0.15], [-0.25, 3.4, -0.7], WHITE), part("cone", [0.15, 0.5, 0.15], [0.25, 3.4, -0.7], WHITE),
        part("cone", [0.4, 0.9, 0.4], [0, 0.6, 1.5], scale, [-80, 0, 0]),
    ]


def crate(color, band):
    return [part("box", [0.6, 0.6, 0.6], [0, 0.3, 0], color),
            part("box", [0.64, 0.08, 0.64], [0, 0.58, 0], band), part("box", [0.64, 0.08, 0.64], [0, 0.04, 0], band)]


def tnt():
    return crate("#c8302c", DARK_WOOD) + [
        part("box", [0.44, 0.18, 0.02], [0, 0.32, -0.31], WHITE),
        part("cylinder", [0.03, 0.2, 0.03], [0, 0.7, 0], BLACK), part("sphere", [0.07, 0.07, 0.07], [0, 0.82, 0], EMBER)]


def item_box():
    return crate("#3d8bd9", "#f2c53d") + [part("box", [0.1, 0.62, 0.62], [0, 0.31, 0], "#f2c53d")]


def wood():
    return [part("cylinder", [0.22, 0.7, 0.22], [0, 0.2, 0], WOOD, [0, 0, 90]),
            part("cylinder", [0.22, 0.7, 0.22], [0, 0.4, 0.0], DARK_WOOD, [0, 30, 90]),
            part("cylinder", [0.16, 0.02, 0.16], [0.35, 0.2, 0], "#e2c48f", [0, 0, 90])]


def chest_base():
    return [part("box", [0.8, 0.45, 0.6], [0, 0.225, 0], "#9a5b2a"),
            part("box", [0.84, 0.06, 0.64], [0, 0.03, 0], GOLD_DARK),
            part("box", [0.84, 0.06, 0.64], [0, 0.44, 0], GOLD_DARK),
            part("box", [0.2, 0.2, 0.63], [0, 0.3, 0], GOLD),
            part("box", [0.7, 0.05, 0.5], [0, 0.42, 0], GOLD)]


def chest_lid():
    # Hinged at its back edge (the lid's origin), so a turn about x opens it.
    return [part("box", [0.84, 0.22, 0.62], [0, 0.11, -0.31], "#a8662f"),
            part("box", [0.86, 0.05, 0.64], [0, 0.02, -0.31], GOLD_DARK),
            part("box", [0.16, 0.14, 0.04], [0, 0.0, -0.63], GOLD)]


def goal_line():
    tiles = []
    for i in range(20):
        for row in range(2):
            color = WHITE if (i + row) % 2 == 0 else BLACK
            tiles.append(part("box", [0.25, 0.02, 0.25], [-2.375 + i * 0.25, 0, -0.125 + row * 0.25], color))
    return tiles


def feel_mark():
    return [part("box", [0.12, 0.36, 0.04], [0, 0.12, 0], RED), part("box", [0.12, 0.12, 0.04], [0, -0.16, 0], RED)]


def tent(x, z, s=1.0, color=CANVAS):
    return [part("cone", [1.4 * s, 1.2 * s, 1.4 * s], [x, 0.6 * s, z], color),
            part("box", [0.3 * s, 0.5 * s, 0.02], [x, 0.25 * s, z - 0.52 * s], DARK_WOOD)]


def fire(x, z):
    return [part("cylinder", [0.5, 0.08, 0.5], [x, 0.04, z], STONE),
            part("cylinder", [0.08, 0.4, 0.08], [x - 0.08, 0.12, z], DARK_WOOD, [0, 0, 70]),
            part("cylinder", [0.08, 0.4, 0.08], [x + 0.08, 0.12, z], DARK_WOOD, [0, 0, -70]),
            part("cone", [0.3, 0.45, 0.3], [x, 0.32, z], EMBER)]


def hut(x, z, w=1.4, h=1.0, wall=WOOD, roof=ROOF):
    return [part("box", [w, h, w * 0.9], [x, h / 2, z], wall),
            part("cone", [w * 1.35, h * 0.8, w * 1.25], [x, h + h * 0.4, z], roof),
            part("box", [0.32, 0.6, 0.02], [x, 0.3, z - w * 0.45 - 0.01], DARK_WOOD),
            part("box", [0.24, 0.24, 0.02], [x + w * 0.28, h * 0.6, z - w * 0.45 - 0.01], "#ffe28a")]


def tower(x, z, h=2.4, color=STONE, top=ROOF):
    return [part("cylinder", [0.7, h, 0.7], [x, h / 2, z], color),
            part("cone", [0.95, 0.8, 0.95], [x, h + 0.4, z], top),
            part("box", [0.16, 0.24, 0.02], [x, h * 0.7, z - 0.36], BLACK)]


def fence(x0, x1, z):
    posts = [part("box", [x1 - x0, 0.08, 0.06], [(x0 + x1) / 2, 0.35, z], DARK_WOOD)]
    n = int((x1 - x0) / 0.4) + 1
    for i in range(n):
        posts.append(part("box", [0.1, 0.55, 0.1], [x0 + i * (x1 - x0) / max(n - 1, 1), 0.275, z], WOOD))
    return posts


def wall(x0, x1, z, h=1.0):
    parts = [part("box", [x1 - x0, h, 0.4], [(x0 + x1) / 2, h / 2, z], STONE)]
    n = int((x1 - x0) / 0.5)
    for i in range(n):
        parts.append(part("box", [0.25, 0.25, 0.42], [x0 + 0.25 + i * 0.5, h + 0.12, z], STONE))
    return parts


def flag(x, y, z, color):
    return [part("cylinder", [0.05, 1.0, 0.05], [x, y + 0.5, z], DARK_IRON),
            part("box", [0.5, 0.3, 0.02], [x + 0.26, y + 0.85, z], color)]


def camp(level):
    ground = [part("cylinder", [2.6 + 0.45 * level, 0.06, 2.6 + 0.45 * level], [0, 0.03, 0], GRASS)]
    p = []
    if level == 0:
        p = tent(0, 0, 0.9)
    elif level == 1:
        p = tent(-0.5, 0.2) + fire(0.7, -0.5)
    elif level == 2:
        p = tent(-0.8, 0.3) + tent(0.8, 0.4, 0.9, "#d9c79a") + fire(0, -0.6) + \
            [part("cylinder", [0.2, 0.8, 0.2], [1.2, 0.1, -0.6], WOOD, [0, 0, 90])]
    elif level == 3:
        p = hut(0, 0.3) + tent(-1.4, 0.5, 0.8) + fire(1.1, -0.6)
    elif level == 4:
        p = hut(0, 0.3) + tent(-1.5, 0.5, 0.8) + fire(1.2, -0.7) + fence(-1.8, 1.8, -1.3)
    elif level == 5:
        p = hut(-0.4, 0.3, 1.7, 1.3) + tower(1.4, 0.5, 2.2, WOOD) + fence(-2.0, 2.0, -1.4) + fire(0.9, -0.8)
    elif level == 6:
        p = hut(-1.1, 0.3, 1.5, 1.2) + hut(0.8, 0.8, 1.3, 1.1, "#c99a5e", "#3e6fb4") + \
            tower(2.0, 0.2, 2.6, WOOD) + fence(-2.4, 2.4, -1.5)
    elif level == 7:
        p = [part("box", [1.9, 2.0, 1.7], [0, 1.0, 0.4], STONE), part("box", [2.1, 0.3, 1.9], [0, 2.15, 0.4], "#8d8a80")]
        p += tower(-1.5, 0.2, 2.4) + hut(1.6, -0.1, 1.2, 1.0) + fence(-2.5, 2.5, -1.6)
    elif level == 8:
        p = [part("box", [2.0, 2.3, 1.8], [0, 1.15, 0.5], STONE), part("box", [2.2, 0.3, 2.0], [0, 2.45, 0.5], "#8d8a80")]
        p += tower(-2.0, -0.6, 2.8) + tower(2.0, -0.6, 2.8) + wall(-1.7, 1.7, -1.0) + flag(0, 2.6, 0.5, RED)
    else:
        p = [part("box", [2.4, 2.8, 2.0], [0, 1.4, 0.7], STONE), part("box", [2.6, 0.3, 2.2], [0, 2.95, 0.7], "#8d8a80")]
        p += tower(-2.2, -0.6, 3.4, STONE, "#3e6fb4") + tower(2.2, -0.6, 3.4, STONE, "#3e6fb4")
        p += tower(0, 0.9, 4.2, STONE, GOLD) + wall(-1.9, 1.9, -1.0, 1.2)
        p += flag(-2.2, 4.2, -0.6, RED) + flag(2.2, 4.2, -0.6, RED) + flag(0, 5.0, 0.9, GOLD)
        p += [part("box", [0.6, 0.9, 0.05], [0, 0.45, -1.22], DARK_WOOD)]
    return ground + p


def camp_field():
    # Meadow from behind the wood button up to the lane's first slab, a path
    # from the camp to the lane, and pines framing the lobby's view.
    p = [part("box", [16.0, 0.02, 26.0], [0, -0.012, -21.0], "#76b35c"),
         part("box", [1.4, 0.02, 9.0], [0, -0.004, -12.6], "#d9b77e")]
    for x, z, h in [(-4.6, -26.0, 2.6), (-5.4, -22.5, 2.2), (-4.4, -18.5, 2.8), (-5.6, -14.5, 2.4),
                    (-4.8, -10.5, 2.6), (4.6, -25.0, 2.4), (5.4, -21.5, 2.8), (4.4, -17.5, 2.2),
                    (5.6, -13.5, 2.6), (4.8, -10.0, 2.4)]:
        p.append(part("cylinder", [0.3, 0.7, 0.3], [x, 0.35, z], "#8a6a52"))
        p.append(part("cone", [h * 0.62, h, h * 0.62], [x, 0.6 + h / 2, z], "#5fb548"))
    return p


def write(path, parts):
    lines = ",\n".join("  " + json.dumps(p) for p in parts)
    path.write_text('{"parts": [\n' + lines + "\n]}\n")


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    meshes = assets / "meshes"
    meshes.mkdir(parents=True, exist_ok=True)
    write(meshes / "EnemyBody.json", enemy_body())
    for i in range(31):
        write(meshes / f"Shield_{i}.json", shield(i))
    write(meshes / "Cage.json", cage())
    for n in range(1, 7):
        write(meshes / f"Boss_{n}.json", boss(n))
    write(meshes / "LaneBox.json", item_box())
    write(meshes / "TNT.json", tnt())
    write(meshes / "Wood.json", wood())
    write(meshes / "ChestBase.json", chest_base())
    write(meshes / "ChestLid.json", chest_lid())
    write(meshes / "GoalLine.json", goal_line())
    write(meshes / "FeelMark.json", feel_mark())
    for level in range(10):
        write(meshes / f"Camp_{level}.json", camp(level))
    write(meshes / "CampField.json", camp_field())


if __name__ == "__main__":
    main()
