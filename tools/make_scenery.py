#!/usr/bin/env python3
"""Writes the lane's scenery meshes and the background looks' materials:
assets/meshes/LaneFloor.json, Ground.json and Trees.json, and
assets/materials/FloorMat 0..3.json, TreeMat 0..3.json and GroundMat.json.

Tree places come from a seeded draw, so running the script again writes the
same files.
Usage: tools/make_scenery.py [assets-dir]
"""
import json
import random
import sys
from pathlib import Path

# The lane is five columns wide (x -2..2) and runs along +z from the board.
LANE_START, LANE_END = -8.0, 120.0

# Floor colour, tree colour: meadow, autumn, snow, blossom.
LOOKS = [
    ("#8fd16a", "#5fb548"),
    ("#e7c27a", "#e8843a"),
    ("#dfe9f2", "#7fb3a2"),
    ("#b6e3a4", "#f29ac0"),
]


def trees():
    rnd = random.Random(7)
    parts = []
    z = LANE_START
    while z < LANE_END:
        for side in (-1, 1):
            x = side * rnd.uniform(4.6, 6.4)
            tz = z + rnd.uniform(-0.8, 0.8)
            height = rnd.uniform(1.8, 2.8)
            width = height * rnd.uniform(0.55, 0.7)
            parts.append({"shape": "cylinder", "size": [0.3, 0.7, 0.3], "offset": [round(x, 2), 0.35, round(tz, 2)],
                          "color": "#8a6a52"})
            parts.append({"shape": "cone", "size": [round(width, 2), round(height, 2), round(width, 2)],
                          "offset": [round(x, 2), round(0.6 + height / 2, 2), round(tz, 2)], "color": "#ffffff"})
            if rnd.random() < 0.5:
                bx = side * rnd.uniform(7.2, 9.0)
                parts.append({"shape": "sphere", "size": [1.6, 1.2, 1.6],
                              "offset": [round(bx, 2), 0.4, round(tz + 1.5, 2)], "color": "#e6e6e6"})
        z += 3.2
    return {"parts": parts}


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    meshes, materials = root / "meshes", root / "materials"
    length = LANE_END - LANE_START
    centre = (LANE_START + LANE_END) / 2
    floor = {"parts": [{"shape": "box", "size": [7.0, 0.02, length], "offset": [0, -0.01, centre]}]}
    ground = {"parts": [{"shape": "box", "size": [60.0, 0.02, length + 40], "offset": [0, -0.04, centre],
                         "color": "#ffffff"}]}
    (meshes / "LaneFloor.json").write_text(json.dumps(floor) + "\n")
    (meshes / "Ground.json").write_text(json.dumps(ground) + "\n")
    (meshes / "Trees.json").write_text(json.dumps(trees(), separators=(",", ":")) + "\n")
    (materials / "GroundMat.json").write_text(json.dumps({"color": "#7fb86a"}) + "\n")
    for i, (floor_color, tree_color) in enumerate(LOOKS):
        (materials / ("FloorMat %d.json" % i)).write_text(
            json.dumps({"color": floor_color, "texture": "T_FloorPattern0", "tiling": 0.5}) + "\n")
        (materials / ("TreeMat %d.json" % i)).write_text(json.dumps({"color": tree_color}) + "\n")


if __name__ == "__main__":
    main()
