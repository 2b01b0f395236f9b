#!/usr/bin/env python3
"""Writes a plain, legible placeholder picture for every sprite a name-only atlas lists (assets/Atlases/<Atlas>.json,
elements that are bare names): a base shape in a family colour (resources and badges on discs, troops and army
stances on shields, jobs and orders on rounded tiles, banners as squares of cloth) with a symbol of what the sprite stands for
(icon_symbols.py: a sheaf for food, logs for wood, a horseshoe for cavalry, a bow for archers, ...). A name with no
symbol gets the family shape with a short abbreviation of one to three letters, a look the layout test refuses
wherever it is drawn. tools/assets/placeholders.txt lists every picture written here with its look ("symbol",
"letters" or "plain" for the buttons); those are rewritten on each run, any other picture in the folders (art put
there by hand) is never touched. Run from the repository root; --dry-run only lists what it would write."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icon_symbols  # noqa: E402
from png_writer import png  # noqa: E402

SIZE = 64
MANIFEST = "tools/assets/placeholders.txt"

# A 5 x 7 bitmap font of our own: one string of five bits per row, top row first.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
}

GREEN, BLUE, RED, GREY = (50, 200, 75), (75, 125, 255), (230, 50, 50), (140, 140, 140)

RESOURCES = {
    "none": ((90, 90, 90), "-"), "iron": ((120, 135, 160), "IR"), "stone": ((150, 150, 150), "ST"),
    "wood": ((140, 90, 45), "WD"), "people": ((235, 180, 140), "PP"), "naval": ((40, 90, 200), "NV"),
    "gold": ((240, 200, 40), "GD"), "glory": ((150, 70, 200), "GL"), "artifact": ((40, 170, 160), "AR"),
    "unit": ((190, 60, 50), "UN"), "diamonds": ((120, 220, 240), "DI"), "food": ((150, 200, 60), "FD"),
}

# Words that say nothing in an abbreviation.
FILLER = {"building", "icon", "type", "button", "selection", "small", "log"}

# Abbreviations where the first letters of the name would mislead or collide.
ABBREVIATIONS = {
    "yes": "OK", "no": "NO", "missing": "?", "question": "?", "building_mercanaries": "MER",
    "building_upgrade": "UP", "building_downgrade": "DN", "building_demolish": "DEM", "building_info": "INF",
    "building_heroes": "HER", "building_select": "SEL", "building_artifact_storage": "ART",
    "select_all_armies": "ALL", "resources": "RES", "training": "TRN", "terraform": "TF", "market": "MKT",
    "harvest": "HRV", "diplomacy": "DIP", "attack_cell": "ATC", "attack_ground": "ATG", "capture_castle": "CAP",
    "attack_mark_tower": "ATT", "prepare_exit": "PEX", "exit_time": "EXT", "adventure_hut": "HUT",
    "destroy_castle": "DES", "attack_quest_building": "ATQ", "advance": "ADV", "robbery": "ROB",
    "enter_city": "ENT", "city_info": "INF", "terraform_clear_trees": "-TR", "terraform_clear_rocks": "-RK",
    "terraform_fill_water": "-WA", "terraform_plant_trees": "+TR", "terraform_build_wall": "+WL",
    "aggressive": "AGR", "defensive": "DEF", "passive": "PAS", "defend": "DEF", "online": "ON", "offline": "OFF",
    "owner": "OWN", "ally": "ALY", "enemy": "EN", "neutral": "NEU", "alliance": "ALL", "empty-slots": "---",
    "cell_not_found": "?", "advance.step.done": "OK", "advance.step.open": "OPN", "own": "OWN",
    "own_selected": "OWN", "CONTROL_icon": "CTL", "unknown": "?",
    "army_modify": "ARM", "hero_details": "HDT", "hire_troop": "HIR", "stat_upgrade": "STU", "collect_taxes": "TAX",
    "build": "BLD", "build_foodfarm": "FRM", "build_wall": "WAL", "info": "INF", "upgrade": "UP",
}

# Which letters a family keeps: the whole name, or the part after its family prefix.
PREFIXES = ["selection_button_icon_terraform_", "selection_button_icon_", "icon_army_aggression_",
            "icon_army_range_", "icon_army_", "icon_relation_", "icon_diplomacy_", "icon_action_",
            "advance_game_aspect_", "advance_node_", "advance_reward_", "player_status_", "stat_", "icon_item_",
            "unit_type_", "banner_", "hero_", "skill_", "fake_ally_"]

ARMY_ORDERS = {"move", "advance", "attack_cell", "attack_ground", "capture_castle", "attack_mark_tower",
               "attack", "prepare_exit", "exit", "robbery", "adventure_hut", "destroy_castle", "exit_time",
               "attack_quest_building"}


def short_name(name):
    for prefix in PREFIXES:
        if name.startswith(prefix):
            return name[len(prefix):]
    return name


def abbreviation(name):
    if name in ABBREVIATIONS:
        return ABBREVIATIONS[name]
    rest = short_name(name)
    if rest in ABBREVIATIONS:
        return ABBREVIATIONS[rest]
    words = [w for w in rest.replace("-", "_").replace(".", "_").split("_") if w and w.lower() not in FILLER]
    if not words:
        words = [rest]
    if len(words) == 1:
        text = words[0][:3]
    else:
        text = "".join(w[0] for w in words[:3])
    return "".join(c for c in text.upper() if c in FONT) or "?"


def look(atlas, name):
    """The family's shape, colour and the letters on it; buttons stretch, so they carry no letters."""
    rest = short_name(name)
    if atlas == "Buttons":
        parts = name.split("_")
        kind = next((k for k in ["positive", "negative", "attention", "info"] if k in parts), "info")
        state = parts[-1]
        rgb = {"positive": (60, 160, 80), "negative": (190, 60, 55), "attention": (230, 150, 40),
               "info": (70, 110, 180)}[kind]
        rgb = shade(rgb, {"default": 1.0, "hovered": 1.2, "pressed": 0.75, "disabled": None}.get(state, 1.0))
        shape = "circle" if "_round_" in name else ("rounded" if "rounded" in name else "square")
        return shape, rgb, ""
    if atlas == "Banners":
        rgb = {"own": GREEN, "own_selected": GREEN, "ally": BLUE, "enemy": RED, "red": RED,
               "blue": BLUE}.get(rest, GREY)
        return ("banner_selected" if rest.endswith("selected") else "banner"), rgb, abbreviation(name)
    if name.startswith("resource-"):
        rgb, text = RESOURCES.get(name[len("resource-"):], ((120, 120, 120), "?"))
        return "circle", rgb, text
    if name.startswith("player_status_"):
        return "circle", {"online": GREEN, "offline": GREY, "war": RED}.get(rest, GREY), abbreviation(name)
    if name.startswith("icon_relation_"):
        rgb = {"owner": GREEN, "ally": BLUE, "enemy": RED}.get(rest, GREY)
        return "circle", rgb, abbreviation(name)
    if name.startswith("icon_diplomacy_"):
        return "diamond", {"peace": GREEN, "war": RED, "alliance": BLUE}.get(rest, GREY), abbreviation(name)
    if name.startswith("icon_army_aggression_"):
        rgb = {"aggressive": (210, 60, 40), "defensive": (60, 100, 200), "passive": (130, 130, 130)}.get(rest, GREY)
        return "shield", rgb, abbreviation(name)
    if name.startswith("icon_army_"):
        return "shield", (200, 120, 40), abbreviation(name)
    if name.startswith("selection_button_icon_terraform"):
        return "rounded", (90, 140, 60), abbreviation(name)
    if name.startswith("selection_button_icon_") and rest in ARMY_ORDERS:
        return "rounded", (170, 70, 50), abbreviation(name)
    if name.startswith("selection_button_icon_"):
        rgb = {"yes": (60, 160, 80), "no": (190, 60, 55), "missing": (120, 120, 120)}.get(rest, (55, 95, 150))
        return "rounded", rgb, abbreviation(name)
    if name.startswith("icon_action_"):
        return "rounded", (120, 70, 160), abbreviation(name)
    if name.startswith("advance"):
        return "diamond", (190, 150, 60), abbreviation(name)
    if name.startswith("stat_"):
        rgb = {"attack": (210, 60, 40), "defense": (60, 100, 200), "speed": (230, 200, 50)}.get(rest, GREY)
        return "circle", rgb, abbreviation(name)
    if name.startswith("icon_item_"):
        return "diamond", (40, 170, 160), abbreviation(name)
    if name.startswith("fake_ally_"):
        return "shield", BLUE, "A" + rest[:2].upper()
    if atlas == "Units":
        return "shield", (150, 100, 60), abbreviation(name)
    if atlas == "Heroes":
        return "circle", (140, 80, 170), abbreviation(name)
    if atlas in ("Skills", "CitySkill"):
        return "diamond", (60, 140, 170), abbreviation(name)
    if atlas == "Buildings":
        return "square", (160, 110, 70), abbreviation(name)
    return "rounded", (110, 110, 110), abbreviation(name)


def shade(rgb, factor):
    if factor is None:  # disabled: a flat grey of the same lightness
        grey = int(0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2])
        return (grey, grey, grey)
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def size_of(atlas, name):
    if atlas == "Buttons" and "_round_" not in name:
        return 128, 48
    if name.endswith("_small"):
        return 32, 32
    return SIZE, SIZE


def inside(shape, x, y, w, h):
    """Whether pixel (x, y) lies in the shape filling a w x h picture (y counts from the top)."""
    cx, cy = (w - 1) / 2, (h - 1) / 2
    if shape == "circle":
        r = min(w, h) / 2 - 1
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if shape == "diamond":
        return abs(x - cx) / (w / 2) + abs(y - cy) / (h / 2) <= 0.98
    if shape == "shield":
        if y < h * 0.55:
            return 2 <= x < w - 2 and y >= 2
        r = w / 2 - 2
        return (x - cx) ** 2 + ((y - h * 0.55) * (w / 2) / (h * 0.45)) ** 2 <= r * r
    if shape in ("banner", "banner_selected"):
        # A hanging flag: its bottom edge is cut into a notch.
        notch = h * 0.2 * (1 - abs(x - cx) / (w / 2))
        return 4 <= x < w - 4 and y < h - 2 - notch
    if shape == "rounded":
        r = min(w, h) // 5
        dx = max(r - x, x - (w - 1 - r), 0)
        dy = max(r - y, y - (h - 1 - r), 0)
        return dx * dx + dy * dy <= r * r
    return True


def picture(atlas, name):
    """The PNG bytes and the look ("symbol", "letters" or "plain")."""
    w, h = size_of(atlas, name)
    symbol = icon_symbols.look(atlas, name)
    if symbol is not None:
        return symbol_picture(w, h, *symbol), "symbol"
    shape, rgb, text = look(atlas, name)
    return lettered_picture(w, h, shape, rgb, text), ("letters" if text else "plain")


def lettered_picture(w, h, shape, rgb, text):
    fill = [[None] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if inside(shape, x, y, w, h):
                fill[y][x] = rgb
    # A darker rim tells the shape from any background; a selected banner gets a bright one.
    rim = (255, 230, 60) if shape == "banner_selected" else shade(rgb, 0.55)
    width = 4 if shape == "banner_selected" else max(1, w // 32)
    edge = [[False] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if fill[y][x] is None:
                continue
            for dx in range(-width, width + 1):
                for dy in range(-width, width + 1):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < w and 0 <= ny < h) or fill[ny][nx] is None:
                        edge[y][x] = True
    for y in range(h):
        for x in range(w):
            if edge[y][x]:
                fill[y][x] = rim
    if text:
        # A small picture keeps two letters, so they stay readable.
        draw_text(fill, text[:2] if w <= 32 else text, w, h, rgb)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            c = fill[y][x]
            row += [0, 0, 0, 0] if c is None else [c[0], c[1], c[2], 255]
        rows.append(row)
    return png(w, h, rows)


def draw_text(fill, text, w, h, rgb):
    columns = len(text) * 6 - 1
    scale = max(1, min((w - w // 4) // columns, (h - h // 3) // 7))
    ink = (20, 20, 20) if 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2] > 150 else (255, 255, 255)
    left = (w - columns * scale) // 2
    top = (h - 7 * scale) // 2
    for i, ch in enumerate(text):
        glyph = FONT.get(ch, FONT["?"])
        for gy, bits in enumerate(glyph):
            for gx, bit in enumerate(bits):
                if bit != "1":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        x = left + (i * 6 + gx) * scale + sx
                        y = top + gy * scale + sy
                        if 0 <= x < w and 0 <= y < h:
                            fill[y][x] = ink


# Where the symbol sits in each base shape: its scale and how far it moves down (grid units).
SYMBOL_PLACE = {"disc": (0.78, 0), "shield": (0.7, -3), "shield_split": (0.7, -3), "tile": (0.78, 0),
                "square": (0.9, 0), "cloth": (0.72, 0), "cloth_selected": (0.72, 0),
                "diamond": (0.6, 0), "flag": (0.66, -5), "flag_selected": (0.66, -5), "none": (1.0, 0)}


def base_shape(kind):
    S = icon_symbols
    return {"disc": S.Circle(32, 32, 30.5), "shield": S.Shield(4, 2, 60, 62), "shield_split": S.Shield(4, 2, 60, 62),
            "tile": S.Rounded(2, 2, 62, 62, 12), "square": S.Rect(-1, -1, 65, 65),
            "cloth": S.Rect(0, 0, 64, 64), "cloth_selected": S.Rect(0, 0, 64, 64), "diamond": S.Diamond(32, 32, 30.5, 30.5),
            "flag": S.Flag(7, 1, 57, 63), "flag_selected": S.Flag(7, 1, 57, 63)}.get(kind)


def symbol_picture(w, h, kind, rgb, parts):
    return png(w, h, symbol_rows(w, h, kind, rgb, parts))


def symbol_rows(w, h, kind, rgb, parts):
    """The RGBA rows of the base shape with a darker rim (a bright one for a selected banner) and the symbol's
    parts on it; "hole" parts show the base colour through the symbol."""
    base = base_shape(kind)
    split = kind == "shield_split"
    fill = rgb if not split else rgb[0]
    selected = kind.endswith("_selected")
    rim_width = 5.0 if selected else (0.0 if kind == "square" else 2.5)
    rim = (255, 225, 60) if selected else (icon_symbols.shade(fill, 0.55) if fill else None)
    scale, drop = SYMBOL_PLACE[kind]
    n = icon_symbols.SAMPLES
    boxes = [(shape, colour, shape.box(0)) for shape, colour in parts]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    gx = (x + (sx + 0.5) / n) * 64.0 / w
                    gy = (y + (sy + 0.5) / n) * 64.0 / h
                    here = fill if not split else (rgb[0] if gx < 32 else rgb[1])
                    colour = None
                    if base is not None:
                        if not base.hit(gx, gy, 0):
                            continue
                        colour = rim if not base.hit(gx, gy, -rim_width) else here
                    px = 32 + (gx - 32) / scale
                    py = 32 + (gy - 32 - drop) / scale
                    for shape, part_colour, (x0, y0, x1, y1) in reversed(boxes):
                        if x0 <= px <= x1 and y0 <= py <= y1 and shape.hit(px, py, 0):
                            if part_colour == "hole":
                                colour = here if base is not None else None
                            else:
                                colour = part_colour or icon_symbols.WHITE
                            break
                    if colour is None:
                        continue
                    acc[0] += colour[0]
                    acc[1] += colour[1]
                    acc[2] += colour[2]
                    acc[3] += 1
            k = acc[3]
            if k == 0:
                row += [0, 0, 0, 0]
            else:
                row += [acc[0] // k, acc[1] // k, acc[2] // k, (255 * k) // (n * n)]
        rows.append(row)
    return rows


def read_manifest():
    owned = {}
    if os.path.exists(MANIFEST):
        with open(MANIFEST) as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    path, kind = line.rsplit(" ", 1)
                    owned[path] = kind
    return owned


def main():
    dry_run = "--dry-run" in sys.argv[1:]
    root = "assets/Atlases"
    owned = read_manifest()
    made = {}
    written = 0
    for index in sorted(os.listdir(root)):
        if not index.endswith(".json"):
            continue
        atlas = index[:-len(".json")]
        with open(os.path.join(root, index)) as f:
            sprites = json.load(f).get("sprites", [])
        for name in sprites:
            # Elements with their own texture and rectangle live in a packed texture of their own.
            if not isinstance(name, str) or not name or "/" in name or "\\" in name or name.startswith("."):
                continue
            relative = "Atlases/" + atlas + "/" + name + ".png"
            path = os.path.join("assets", relative)
            if os.path.exists(path) and relative not in owned:
                continue  # a picture made by hand
            data, kind = picture(atlas, name)
            made[relative] = kind
            written += 1
            if dry_run:
                print(path, kind)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if not dry_run:
        with open(MANIFEST, "w") as f:
            f.write("# Written by make_icon_placeholders.py: each picture it made, under assets/, and its look.\n")
            for relative in sorted(made):
                f.write(relative + " " + made[relative] + "\n")
    print(f"{'would write' if dry_run else 'wrote'} {written} placeholder pictures")


if __name__ == "__main__":
    main()
