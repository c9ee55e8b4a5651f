#!/usr/bin/env python3
"""Writes assets/manifest.json: the mark by which the game knows a folder as
its assets, with the game's version (from the top CMakeLists.txt, where it is
set) and every file the folder holds.

Run it after adding, renaming or removing an asset, or after a version change;
--check only says whether the manifest is current (for the tests).
Usage: tools/make_manifest.py [--check] [assets-dir]
"""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
NAME = "manifest.json"
FORMAT = 1


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    found = re.search(r"project\(\s*mergelane\s+VERSION\s+([0-9.]+)", text)
    if not found:
        sys.exit("make_manifest: no project version in CMakeLists.txt")
    return found.group(1)


def manifest_text(assets):
    files = sorted(p.relative_to(assets).as_posix() for p in assets.rglob("*")
                   if p.is_file() and p.name != NAME)
    return json.dumps({"format": FORMAT, "version": project_version(), "files": files}, indent=1) + "\n"


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    assets = Path(args[0]) if args else ROOT / "assets"
    wanted = manifest_text(assets)
    path = assets / NAME
    if check:
        if not path.exists() or path.read_text() != wanted:
            sys.exit(f"{path} is not current: run tools/make_manifest.py")
        return
    path.write_text(wanted)
    print(path)


if __name__ == "__main__":
    main()
