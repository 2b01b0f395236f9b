#!/usr/bin/env python3
"""Writes the world map's packed placeholder tile atlas: one flat-coloured 16 x 16 square per tile name,
coloured by the tile's group, plus "Default" (open land), the three flags (a pennant in the attitude's colour),
the city pictures (a castle for towns, a camp's tent, a hut, a tree or a crossing on the square's colour) and the
label backgrounds. Run from the repository root; it rewrites assets/Textures/WorldMap/Valley.png,
assets/Atlases/Valley.json and assets/Atlases/WorldMap.json (the interface's world-map atlas: every tile by
name, the city pictures and the label backgrounds, drawn from the same texture)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icon_symbols as S  # noqa: E402
from make_icon_placeholders import symbol_rows  # noqa: E402
from png_writer import png  # noqa: E402

CELL = 16
COLUMNS = 16

def names():
    out = ["Default"] + [f"Tree{i}" for i in range(1, 6)]
    bits = [format(i, "04b") for i in range(16)]
    out += [f"Rock{b}" for b in bits]
    out += ["Rock2x2_1001", "Rock2x2_1100", "Rock2x2_0110", "Rock2x2_0011"]
    out += [f"Rock3x3_{b}" for b in ["0000", "1001", "1000", "1100", "0100", "0101", "0010", "0011", "0001"]]
    out += [f"Water{b}" for b in bits] + [f"Deep{b}" for b in bits] + [f"Wall{b}" for b in bits]
    out += [f"Build_{k}" for k in ["Water", "Trees", "Rocks", "Wall"]]
    out += [f"Clean_{k}" for k in ["Water", "Trees", "Rocks", "Wall"]]
    out += ["Transparent", "OwnerFlag", "EnemyFlag", "AllyFlag"]
    out += CITIES + ["BannerCity", "BannerLocation"]
    return out

CITIES = ["DefaultCity", "DefaultCity_1", "DefaultCity_2", "DefaultCity_3", "DefaultCity_4", "DefaultCity_5",
          "MissingCity", "RoadCrossing", "BanditCamp", "HuntersHut", "RoyalForest", "GallCamp", "LandsknechtFort",
          "HighlandCamp", "GenoeseFortress", "SwissCastle"]
# Only the world-map atlas names these.
WORLD_MAP_ONLY = set(CITIES + ["BannerCity", "BannerLocation"])

COLOURS = {
    "Default": (140, 190, 100, 255), "Tree": (40, 115, 50, 255), "Rock": (140, 140, 140, 255),
    "Water": (65, 130, 230, 255), "Deep": (25, 50, 140, 255), "Wall": (115, 75, 50, 255),
    "Build": (240, 150, 50, 255), "Clean": (240, 230, 100, 255), "Transparent": (0, 0, 0, 0),
    "OwnerFlag": (50, 200, 75, 255), "EnemyFlag": (230, 50, 50, 255), "AllyFlag": (75, 125, 255, 255),
    "DefaultCity": (150, 95, 60, 255), "MissingCity": (120, 120, 120, 255), "Location": (170, 150, 110, 255),
    "Banner": (255, 255, 255, 255),
}

def colour(name):
    if name in CITIES and not name.startswith("DefaultCity") and name != "MissingCity":
        return COLOURS["Location"]
    for prefix in ["DefaultCity", "MissingCity", "Banner", "Default", "Transparent", "OwnerFlag", "EnemyFlag",
                   "AllyFlag", "Tree", "Rock", "Water", "Deep", "Wall", "Build", "Clean"]:
        if name.startswith(prefix):
            return COLOURS[prefix]
    raise ValueError(name)

def symbol(name):
    """The symbol drawn on a city's or flag's square, or None for a flat square."""
    light, dark = (235, 215, 180), (70, 45, 30)
    if name.startswith("DefaultCity"):
        return S.castle(light)
    if name == "MissingCity":
        return S.castle((170, 170, 170))
    if name.endswith("Flag"):
        return [(S.Line(18, 6, 18, 60, 6), dark), (S.Poly([(21, 8), (56, 20), (21, 36)]), "hole")]
    return {"RoadCrossing": [(S.Line(32, 4, 32, 60, 10), light), (S.Line(4, 32, 60, 32, 10), light)],
            "BanditCamp": S.tent(light), "HuntersHut": S.house(light), "RoyalForest": S.tree((40, 110, 45)),
            "GallCamp": S.tent(light), "LandsknechtFort": S.tower(light), "HighlandCamp": S.tent(light),
            "GenoeseFortress": S.castle(light), "SwissCastle": S.castle(light)}.get(name)


def cell_pixels(name):
    """The cell's RGBA rows: its flat colour, with its symbol where it has one (a flag's square is clear
    around the pennant)."""
    r, g, b, a = colour(name)
    parts = symbol(name)
    if parts is None:
        return [[r, g, b, a] * CELL for _ in range(CELL)]
    if name.endswith("Flag"):
        parts = [(shape, (r, g, b) if c == "hole" else c) for shape, c in parts]
        return symbol_rows(CELL, CELL, "none", None, parts)
    return symbol_rows(CELL, CELL, "square", (r, g, b), parts)


def main():
    tiles = names()
    rows_of_cells = (len(tiles) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, 8 * CELL
    assert rows_of_cells <= 8
    pixels = [[0] * (width * 4) for _ in range(height)]
    sprites = []
    for i, name in enumerate(tiles):
        col, row = i % COLUMNS, i // COLUMNS
        cell = cell_pixels(name)
        for y in range(CELL):
            pixels[row * CELL + y][col * CELL * 4:(col + 1) * CELL * 4] = cell[y]
        # Rectangles count from the bottom-left corner of the texture.
        sprites.append({"name": name, "texture": "Textures/WorldMap/Valley.png",
                        "rect": [col * CELL, height - (row + 1) * CELL, CELL, CELL], "pixelsPerUnit": CELL})
    with open("assets/Textures/WorldMap/Valley.png", "wb") as f:
        f.write(png(width, height, pixels))
    with open("assets/Atlases/Valley.json", "w") as f:
        json.dump({"sprites": [s for s in sprites if s["name"] not in WORLD_MAP_ONLY]}, f, indent=1)
        f.write("\n")
    with open("assets/Atlases/WorldMap.json", "w") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")

if __name__ == "__main__":
    main()
