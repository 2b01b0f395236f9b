#!/usr/bin/env python3
"""Writes the world map's placeholder campaign pictures: the path arrows (straight, curving left, curving
right; light and dark) and the army token by the sides it enters and leaves its tile through, plus the token
of an army that has arrived. Run from the repository root; it rewrites assets/Textures/WorldMap/Campaign.png
and assets/Atlases/Campaign.json. An arrow points up its picture (the way the path goes on); a token is a
shield with a bar from the entering side to the centre and on to the leaving side."""
import json

from png_writer import png

CELL = 32
COLUMNS = 8
LIGHT = (250, 215, 90, 255)
DARK = (120, 95, 60, 255)
SHIELD = (200, 40, 40, 255)
BAR = (255, 255, 255, 255)
SIDES = {"top": (16, 31), "bot": (16, 0), "left": (0, 16), "right": (31, 16)}  # picture y grows up
TOKENS = ["topRight", "topBot", "topLeft", "rightTop", "rightBot", "rightLeft", "leftRight", "leftTop",
          "leftBot", "botLeft", "botTop", "botRight"]


def line(cell, a, b, colour, half):
    (x0, y0), (x1, y1) = a, b
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        cx = round(x0 + (x1 - x0) * i / steps)
        cy = round(y0 + (y1 - y0) * i / steps)
        for y in range(cy - half, cy + half + 1):
            for x in range(cx - half, cx + half + 1):
                if 0 <= x < CELL and 0 <= y < CELL:
                    cell[(x, y)] = colour


def arrow(kind, colour):
    cell = {}
    # The shaft comes in from below; a curve bends it to one side before the head.
    if kind == "straight":
        line(cell, (16, 0), (16, 22), colour, 2)
    else:
        side = -1 if kind == "left" else 1
        line(cell, (16, 0), (16, 12), colour, 2)
        line(cell, (16, 12), (16 + 6 * side, 22), colour, 2)
    tip_x = 16 if kind == "straight" else 16 + 6 * (-1 if kind == "left" else 1)
    for row in range(8):
        for x in range(tip_x - (7 - row), tip_x + (7 - row) + 1):
            if 0 <= x < CELL:
                cell[(x, 22 + row)] = colour
    return cell


def token(entering, leaving):
    cell = {}
    for y in range(6, 27):
        for x in range(6, 27):
            cell[(x, y)] = SHIELD
    if entering:
        line(cell, SIDES[entering], (16, 16), BAR, 1)
        line(cell, (16, 16), SIDES[leaving], BAR, 1)
    else:
        for y in range(11, 22):
            for x in range(11, 22):
                cell[(x, y)] = BAR
    return cell


def split(name):
    for side in ("top", "bot", "left", "right"):
        if name.startswith(side):
            rest = name[len(side):]
            return side, rest[0].lower() + rest[1:]
    raise ValueError(name)


def main():
    pictures = []
    for kind in ("straight", "left", "right"):
        pictures.append((f"campaign_arrow_{kind}_light", arrow(kind, LIGHT)))
        pictures.append((f"campaign_arrow_{kind}_dark", arrow(kind, DARK)))
    for name in TOKENS:
        pictures.append((f"campaign_token_{name}", token(*split(name))))
    pictures.append(("campaign_token_armyIn", token(None, None)))
    rows = (len(pictures) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, rows * CELL
    pixels = [[0] * (width * 4) for _ in range(height)]
    sprites = []
    for i, (name, cell) in enumerate(pictures):
        col, row = i % COLUMNS, i // COLUMNS
        left, bottom = col * CELL, height - (row + 1) * CELL
        for (x, y), colour in cell.items():
            image_row = height - 1 - (bottom + y)  # PNG rows run from the top
            pixels[image_row][(left + x) * 4:(left + x) * 4 + 4] = list(colour)
        sprites.append({"name": name, "texture": "Textures/WorldMap/Campaign.png",
                        "rect": [left, bottom, CELL, CELL], "pixelsPerUnit": CELL})
    with open("assets/Textures/WorldMap/Campaign.png", "wb") as f:
        f.write(png(width, height, pixels))
    with open("assets/Atlases/Campaign.json", "w") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
