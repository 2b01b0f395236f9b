"""Pictures of our own for the icons the client draws: a base shape in a family colour (a disc, a shield, a
rounded tile, a diamond, a flag) with a plain symbol on it (a sword, a bow, a horseshoe, a sheaf, logs, a coin,
...), drawn at four samples a pixel side so edges stay smooth. Coordinates are on a 64 x 64 grid, y down,
whatever the picture's size. Used by make_icon_placeholders.py; standard library only."""
import math

SAMPLES = 4


# ---- Shapes: each answers whether a point lies in it, grown outwards by `grow` grid units. ----

class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def box(self, g):
        return self.cx - self.r - g, self.cy - self.r - g, self.cx + self.r + g, self.cy + self.r + g

    def hit(self, x, y, g):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= (self.r + g) ** 2


class Ellipse:
    def __init__(self, cx, cy, rx, ry, angle=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.c, self.s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def box(self, g):
        r = max(self.rx, self.ry) + g
        return self.cx - r, self.cy - r, self.cx + r, self.cy + r

    def hit(self, x, y, g):
        dx, dy = x - self.cx, y - self.cy
        u, v = dx * self.c + dy * self.s, -dx * self.s + dy * self.c
        return (u / (self.rx + g)) ** 2 + (v / (self.ry + g)) ** 2 <= 1.0


class Ring:
    """The band between two radii; with angles (degrees, 0 to the right, clockwise as y points down) an arc."""

    def __init__(self, cx, cy, r0, r1, a0=None, a1=None):
        self.cx, self.cy, self.r0, self.r1, self.a0, self.a1 = cx, cy, r0, r1, a0, a1

    def box(self, g):
        return self.cx - self.r1 - g, self.cy - self.r1 - g, self.cx + self.r1 + g, self.cy + self.r1 + g

    def hit(self, x, y, g):
        d = math.hypot(x - self.cx, y - self.cy)
        if not (self.r0 - g <= d <= self.r1 + g):
            return False
        if self.a0 is None:
            return True
        a = math.degrees(math.atan2(y - self.cy, x - self.cx)) % 360
        lo, hi = self.a0 % 360, self.a1 % 360
        return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)


def _segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length))
    return math.hypot(px - x0 - t * dx, py - y0 - t * dy)


class Line:
    """A stroke of the given width with round ends."""

    def __init__(self, x0, y0, x1, y1, width):
        self.p, self.w = (x0, y0, x1, y1), width / 2

    def box(self, g):
        x0, y0, x1, y1 = self.p
        r = self.w + g
        return min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r

    def hit(self, x, y, g):
        return _segment_distance(x, y, *self.p) <= self.w + g


class Poly:
    def __init__(self, points):
        self.points = points

    def box(self, g):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs) - g, min(ys) - g, max(xs) + g, max(ys) + g

    def hit(self, x, y, g):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        if inside or g <= 0:
            return inside
        j = len(pts) - 1
        for i in range(len(pts)):
            if _segment_distance(x, y, pts[j][0], pts[j][1], pts[i][0], pts[i][1]) <= g:
                return True
            j = i
        return False


def Rect(x0, y0, x1, y1):
    return Poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


class Rounded:
    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r

    def box(self, g):
        return self.x0 - g, self.y0 - g, self.x1 + g, self.y1 + g

    def hit(self, x, y, g):
        r = self.r
        dx = max(self.x0 + r - x, x - (self.x1 - r), 0)
        dy = max(self.y0 + r - y, y - (self.y1 - r), 0)
        return dx * dx + dy * dy <= (r + g) ** 2


class Shield:
    """A heater shield: straight top, sides that curve to a point."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def box(self, g):
        return self.x0 - g, self.y0 - g, self.x1 + g, self.y1 + g

    def hit(self, x, y, g):
        x0, y0, x1, y1 = self.x0 - g, self.y0 - g, self.x1 + g, self.y1 + g
        if y < y0 or y > y1 or x < x0 or x > x1:
            return False
        cx, half = (x0 + x1) / 2, (x1 - x0) / 2
        body = y0 + (y1 - y0) * 0.45
        if y <= body:
            return True
        t = (y - body) / (y1 - body)  # 0 at the shoulder, 1 at the point
        return abs(x - cx) <= half * math.sqrt(max(0.0, 1 - t * t))


class Flag:
    """A hanging banner whose lower edge is cut into a swallow-tail notch."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def box(self, g):
        return self.x0 - g, self.y0 - g, self.x1 + g, self.y1 + g

    def hit(self, x, y, g):
        if x < self.x0 - g or x > self.x1 + g or y < self.y0 - g:
            return False
        cx, half = (self.x0 + self.x1) / 2, (self.x1 - self.x0) / 2
        notch = (self.y1 - self.y0) * 0.22 * (1 - min(1.0, abs(x - cx) / half))
        return y <= self.y1 + g - notch


class Diamond:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def box(self, g):
        return self.cx - self.rx - g, self.cy - self.ry - g, self.cx + self.rx + g, self.cy + self.ry + g

    def hit(self, x, y, g):
        return abs(x - self.cx) / (self.rx + g) + abs(y - self.cy) / (self.ry + g) <= 1.0


# ---- Colours ----

WHITE, INK, GOLD = (250, 250, 245), (30, 28, 26), (240, 200, 50)
STEEL, WOOD, LEAF = (205, 210, 220), (140, 90, 45), (70, 150, 60)


def shade(rgb, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in rgb)


def light(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2] > 150


# ---- Symbols: lists of (shape, colour); colour None takes the icon's ink. ----

def sword(cx=32, top=12, bottom=52, colour=None, angle=0.0):
    parts = [Poly([(-4.5, top), (0, top - 5), (4.5, top), (4.5, bottom - 12), (-4.5, bottom - 12)]),
             Line(-11, bottom - 11, 11, bottom - 11, 6), Line(0, bottom - 10, 0, bottom - 3, 5.5),
             Circle(0, bottom - 1, 4)]
    return [(rotate(p, cx, 32, angle), colour) for p in parts]


def rotate(shape, cx, cy, angle):
    """The shape, drawn around x = 0 (y as is), turned by `angle` degrees and moved to (cx, cy)."""
    return Turned(shape, cx, cy, angle)


class Turned:
    def __init__(self, shape, cx, cy, angle):
        self.shape, self.cx, self.cy = shape, cx, cy
        self.c, self.s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def box(self, g):
        x0, y0, x1, y1 = self.shape.box(g)
        r = max(abs(x0), abs(x1)) + max(abs(y0 - 32), abs(y1 - 32))
        return self.cx - r, self.cy - r, self.cx + r, self.cy + r

    def hit(self, x, y, g):
        dx, dy = x - self.cx, y - self.cy
        u = dx * self.c + dy * self.s
        v = -dx * self.s + dy * self.c
        return self.shape.hit(u, v + 32, g)


def crossed_swords(colour=None):
    return sword(colour=colour, angle=40) + sword(colour=colour, angle=-40)


def bow(colour=None):
    return [(Ring(24, 32, 16, 22, 270, 90), colour), (Line(24, 11, 24, 53, 2.2), colour),
            (Line(12, 32, 48, 32, 4), colour), (Poly([(57, 32), (46, 24), (46, 40)]), colour),
            (Poly([(14, 32), (7, 25), (11, 32), (7, 39)]), colour)]


def horseshoe(colour=None):
    return [(Ring(32, 30, 10, 18, 150, 30), colour), (Rect(14, 30, 22, 50), colour), (Rect(42, 30, 50, 50), colour),
            (Circle(18, 40, 1.6), "hole"), (Circle(46, 40, 1.6), "hole"), (Circle(32, 16, 1.6), "hole")]


def small_shield(colour=None):
    return [(Shield(18, 12, 46, 54), colour), (Line(32, 18, 32, 46, 3.5), "hole"), (Line(22, 28, 42, 28, 3.5), "hole")]


def soldier(colour=None):
    """Head and shoulders: a troop of no known kind."""
    return [(Circle(32, 22, 9), colour), (Ellipse(32, 50, 17, 13), colour)]


def helmet(colour=None):
    return [(Poly([(16, 50), (16, 28), (22, 16), (32, 12), (42, 16), (48, 28), (48, 50)]), colour),
            (Rect(20, 30, 44, 34), "hole"), (Line(32, 36, 32, 46, 3), "hole")]


def person(colour=None):
    return [(Circle(32, 20, 9), colour), (Poly([(16, 54), (19, 36), (26, 31), (38, 31), (45, 36), (48, 54)]), colour)]


def coin(colour=None):
    return [(Circle(32, 32, 20), colour or GOLD), (Ring(32, 32, 13, 15.5), shade(GOLD, 0.7)),
            (Circle(32, 32, 5), shade(GOLD, 0.7))]


def coins():
    rim = shade(GOLD, 0.6)
    parts = []
    for y in (48, 40, 32):
        parts += [(Ellipse(32, y, 20, 7), rim), (Ellipse(32, y - 2, 19, 6), GOLD)]
    parts += [(Circle(32, 22, 14), rim), (Circle(32, 22, 12.5), GOLD), (Ring(32, 22, 7, 9), rim)]
    return parts


def wheat():
    stalk, grain = (150, 120, 40), (235, 190, 70)
    parts = [(Line(32, 56, 32, 22, 3), stalk), (Line(32, 56, 20, 26, 3), stalk), (Line(32, 56, 44, 26, 3), stalk),
             (Line(24, 44, 40, 44, 4), stalk)]
    for (x, y, a) in ((32, 12, 0), (18, 17, -25), (46, 17, 25)):
        for k in range(3):
            parts += [(Ellipse(x - 4, y + k * 5, 3.4, 5.5, a + 25), grain),
                      (Ellipse(x + 4, y + k * 5, 3.4, 5.5, a - 25), grain)]
    return parts


def logs():
    bark, cut, ring = (120, 75, 35), (225, 185, 130), (165, 115, 60)
    parts = []
    for (y, x0, x1) in ((44, 8, 48), (44, 18, 58), (28, 12, 52)):
        parts += [(Rounded(x0, y - 8, x1, y + 8, 8), bark), (Circle(x1 - 8, y, 7), cut), (Ring(x1 - 8, y, 3, 4.5), ring)]
    return parts


def stones():
    grey, dark = (165, 165, 160), (110, 110, 108)
    return [(Poly([(8, 54), (12, 40), (24, 34), (34, 42), (32, 54)]), dark),
            (Poly([(10, 52), (14, 42), (24, 37), (31, 43), (30, 52)]), grey),
            (Poly([(30, 54), (34, 38), (46, 32), (56, 40), (56, 54)]), dark),
            (Poly([(32, 52), (36, 40), (46, 35), (54, 41), (54, 52)]), grey),
            (Poly([(20, 36), (24, 18), (36, 12), (46, 20), (44, 34), (32, 38)]), dark),
            (Poly([(22, 34), (26, 20), (36, 15), (43, 21), (42, 32), (32, 35)]), grey)]


def ingot():
    top, side, dark = (200, 210, 225), (140, 150, 170), (85, 95, 115)
    return [(Poly([(6, 48), (14, 30), (50, 30), (58, 48)]), dark), (Poly([(9, 46), (16, 32), (48, 32), (55, 46)]), side),
            (Poly([(16, 32), (20, 22), (44, 22), (48, 32)]), dark), (Poly([(18, 31), (21, 24), (43, 24), (46, 31)]), top)]


def ship(colour=None):
    return [(Poly([(8, 40), (56, 40), (48, 52), (16, 52)]), WOOD), (Line(32, 10, 32, 42, 3), WOOD),
            (Poly([(34, 12), (52, 36), (34, 36)]), WHITE), (Poly([(30, 16), (30, 36), (14, 36)]), WHITE)]


def star(colour=None, cx=32, cy=33, r=22):
    pts = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        rr = r if k % 2 == 0 else r * 0.42
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [(Poly(pts), colour)]


def gem(colour=(120, 220, 240)):
    dark = shade(colour, 0.6)
    return [(Poly([(12, 24), (22, 12), (42, 12), (52, 24), (32, 54)]), dark),
            (Poly([(15, 24), (23, 14), (41, 14), (49, 24), (32, 50)]), colour),
            (Line(15, 24, 49, 24, 1.5), dark), (Line(27, 14, 32, 24, 1.2), dark), (Line(37, 14, 32, 24, 1.2), dark),
            (Line(32, 24, 32, 48, 1.2), dark)]


def amulet(colour=(40, 170, 160)):
    return [(Ring(32, 18, 9, 12, 180, 360), GOLD), (Circle(32, 38, 15), GOLD), (Circle(32, 38, 11), colour),
            (Circle(28, 34, 3), WHITE)]


def crown(colour=None):
    c = colour or GOLD
    return [(Poly([(10, 48), (10, 20), (21, 32), (32, 14), (43, 32), (54, 20), (54, 48)]), c),
            (Rect(10, 44, 54, 50), shade(c, 0.75)), (Circle(32, 36, 3.5), (200, 40, 40))]


def check(colour=None):
    return [(Line(14, 34, 27, 46, 7), colour), (Line(27, 46, 50, 20, 7), colour)]


def cross(colour=None):
    return [(Line(18, 18, 46, 46, 7), colour), (Line(46, 18, 18, 46, 7), colour)]


def moon(colour=None):
    return [(Circle(30, 32, 17), colour), (Circle(40, 25, 14), "hole")]


def rings(colour=None):
    return [(Ring(24, 32, 9, 14), colour), (Ring(40, 32, 9, 14), colour)]


def bolt(colour=None):
    return [(Poly([(36, 6), (16, 36), (30, 36), (24, 58), (48, 26), (34, 26), (42, 6)]), colour)]


def arrow(colour=None, angle=0.0):
    parts = [Line(-16, 32, 8, 32, 8), Poly([(20, 32), (4, 18), (4, 46)])]
    return [(TurnedFlat(p, angle), colour) for p in parts]


class TurnedFlat:
    """A shape drawn around (0, 32), turned about the picture's centre and set at (32, 32)."""

    def __init__(self, shape, angle):
        self.shape = shape
        self.c, self.s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def box(self, g):
        return 0, 0, 64, 64

    def hit(self, x, y, g):
        dx, dy = x - 32, y - 32
        return self.shape.hit(dx * self.c + dy * self.s, -dx * self.s + dy * self.c + 32, g)


def house(colour=None):
    return [(Poly([(10, 32), (32, 12), (54, 32)]), colour), (Rect(16, 30, 48, 54), colour), (Rect(27, 40, 37, 54), "hole")]


def tower(colour=None):
    parts = [(Rect(18, 22, 46, 56), colour)]
    for x in (18, 28, 38):
        parts.append((Rect(x, 12, x + 8, 24), colour))
    parts += [(Rounded(28, 38, 36, 56, 4), "hole"), (Rect(30, 26, 34, 32), "hole")]
    return parts


def castle(colour=None):
    parts = [(Rect(8, 30, 56, 56), colour), (Rect(22, 16, 42, 32), colour)]
    for x in (8, 18, 38, 48):
        parts.append((Rect(x, 24, x + 6, 32), colour))
    for x in (22, 30, 38):
        parts.append((Rect(x, 10, x + 4, 18), colour))
    parts += [(Rounded(27, 40, 37, 56, 5), "hole")]
    return parts


def wall(colour=None):
    parts = [(Rect(6, 28, 58, 54), colour)]
    for x in (6, 20, 34, 48):
        parts.append((Rect(x, 18, x + 10, 30), colour))
    for y, off in ((36, 0), (45, 7)):
        for x in range(6 + off, 58, 14):
            parts.append((Line(x, y, x, y + 8, 1.4), "hole"))
        parts.append((Line(6, y, 58, y, 1.4), "hole"))
    return parts


def eye(colour=None):
    return [(Ellipse(32, 32, 24, 13), colour), (Circle(32, 32, 9), "hole"), (Circle(32, 32, 4.5), colour)]


def flag(colour=None):
    return [(Line(18, 10, 18, 56, 4), colour), (Poly([(20, 12), (50, 18), (20, 34)]), colour)]


def tree(colour=None):
    c = colour or (60, 140, 55)
    return [(Rect(29, 40, 35, 56), WOOD), (Poly([(32, 6), (50, 30), (40, 30), (54, 46), (10, 46), (24, 30), (14, 30)]), c)]


def rock(colour=None):
    c = colour or (150, 150, 145)
    return [(Poly([(8, 52), (16, 30), (30, 18), (44, 24), (56, 52)]), c),
            (Line(30, 18, 28, 36, 2), shade(c, 0.6)), (Line(28, 36, 40, 44, 2), shade(c, 0.6))]


def waves(colour=None):
    c = colour or (60, 120, 220)
    parts = []
    for y in (22, 34, 46):
        for x in (14, 32, 50):
            parts.append((Ring(x, y + 6, 7, 11, 200, 340), c))
    return parts


def sand(colour=None):
    c = colour or (220, 190, 120)
    return [(Ellipse(32, 46, 26, 10), c), (Ellipse(24, 38, 14, 8), c), (Circle(22, 40, 1.6), shade(c, 0.6)),
            (Circle(36, 46, 1.6), shade(c, 0.6)), (Circle(44, 42, 1.6), shade(c, 0.6))]


def grass(colour=None):
    c = colour or (70, 160, 60)
    return [(Line(20, 54, 14, 24, 4), c), (Line(28, 54, 28, 16, 4), c), (Line(36, 54, 40, 20, 4), c),
            (Line(44, 54, 52, 28, 4), c), (Rect(8, 52, 56, 56), shade(c, 0.7))]


def info(colour=None):
    return [(Circle(32, 16, 5), colour), (Rounded(27, 25, 37, 52, 3), colour), (Rect(22, 48, 42, 53), colour),
            (Rect(22, 25, 32, 30), colour)]


def plus(colour=None):
    return [(Line(32, 14, 32, 50, 8), colour), (Line(14, 32, 50, 32, 8), colour)]


def minus(colour=None):
    return [(Line(14, 32, 50, 32, 8), colour)]


def hammer(colour=None):
    return [(Line(18, 52, 38, 26, 6), WOOD), (Turned(Rect(-14, 24, 14, 36), 40, 22, 38), colour)]


def scroll(colour=None):
    paper, edge = (235, 220, 180), (170, 140, 90)
    return [(Rect(16, 14, 48, 50), paper), (Circle(16, 14, 5), edge), (Circle(48, 14, 5), edge),
            (Circle(16, 50, 5), edge), (Circle(48, 50, 5), edge), (Rect(16, 9, 48, 14), edge),
            (Rect(16, 50, 48, 55), edge), (Line(22, 24, 42, 24, 2), edge), (Line(22, 32, 42, 32, 2), edge),
            (Line(22, 40, 36, 40, 2), edge)]


def scales(colour=None):
    return [(Line(32, 12, 32, 50, 4), colour), (Line(12, 20, 52, 20, 4), colour), (Rect(22, 48, 42, 54), colour),
            (Ring(16, 30, 0, 9, 0, 180), colour), (Ring(48, 30, 0, 9, 0, 180), colour),
            (Line(12, 20, 8, 30, 1.5), colour), (Line(12, 20, 20, 30, 1.5), colour),
            (Line(52, 20, 44, 30, 1.5), colour), (Line(52, 20, 56, 30, 1.5), colour)]


def hourglass(colour=None):
    return [(Rect(16, 10, 48, 15), colour), (Rect(16, 49, 48, 54), colour),
            (Poly([(20, 15), (44, 15), (34, 32), (44, 49), (20, 49), (30, 32)]), colour),
            (Poly([(24, 18), (40, 18), (32, 29)]), "hole"), (Poly([(32, 38), (39, 46), (25, 46)]), "hole")]


def door(colour=None):
    return [(Rounded(18, 10, 46, 56, 12), colour), (Rect(18, 30, 46, 56), colour), (Circle(39, 36, 2.5), "hole")]


def sack(colour=None):
    c = colour or (190, 150, 90)
    return [(Ellipse(32, 40, 18, 16), c), (Poly([(26, 24), (38, 24), (42, 14), (22, 14)]), c),
            (Line(24, 24, 40, 24, 3), shade(c, 0.6))]


def apple():
    return [(Circle(25, 36, 15), (210, 50, 45)), (Circle(39, 36, 15), (210, 50, 45)),
            (Line(32, 22, 35, 10, 3), WOOD), (Ellipse(42, 14, 7, 3.5, -30), LEAF)]


def slot():
    return [(Ring(32, 32, 17, 21, a, a + 22), (170, 170, 170)) for a in range(0, 360, 45)]


def question(colour=None):
    return [(Ring(32, 24, 8, 14, 180, 90), colour), (Line(36, 36, 32, 40, 6), colour), (Line(32, 38, 32, 43, 6), colour),
            (Circle(32, 52, 4), colour)]


def dash(colour=None):
    return [(Line(12, 32, 20, 32, 5), colour), (Line(28, 32, 36, 32, 5), colour), (Line(44, 32, 52, 32, 5), colour)]


def pause(colour=None):
    return [(Rect(20, 16, 28, 48), colour), (Rect(36, 16, 44, 48), colour)]


def spiral_up(colour=None):
    return [(Line(32, 54, 32, 20, 7), colour), (Poly([(32, 8), (48, 26), (16, 26)]), colour),
            (Line(14, 54, 50, 54, 4), colour)]


def down_arrow(colour=None):
    return [(Line(32, 10, 32, 40, 7), colour), (Poly([(32, 54), (48, 36), (16, 36)]), colour)]


def people(colour=None):
    return [(Circle(22, 22, 7), colour), (Ellipse(22, 44, 12, 12), colour), (Circle(42, 22, 7), colour),
            (Ellipse(42, 44, 12, 12), colour)]


def bag_of_gold():
    return sack((200, 160, 60)) + [(Circle(32, 42, 6), GOLD)]


def target(colour=None):
    return [(Ring(32, 32, 16, 21), colour), (Ring(32, 32, 6, 10), colour), (Circle(32, 32, 2.5), colour)]


def anvil(colour=None):
    return [(Poly([(8, 22), (50, 22), (56, 28), (44, 34), (40, 44), (46, 52), (18, 52), (24, 44), (20, 34)]), colour)]


def tent(colour=None):
    return [(Poly([(32, 10), (56, 52), (8, 52)]), colour), (Poly([(32, 28), (40, 52), (24, 52)]), "hole")]


def torch_fire(colour=None):
    return [(Poly([(32, 6), (46, 30), (42, 44), (22, 44), (18, 30), (26, 24)]), (240, 120, 40)),
            (Poly([(32, 22), (38, 34), (36, 42), (28, 42), (26, 34)]), (250, 210, 80)), (Rect(16, 46, 48, 54), WOOD)]


# ---- Families ----

RESOURCE = {
    "food": ("disc", (105, 145, 50), wheat()), "wood": ("disc", (90, 135, 70), logs()),
    "stone": ("disc", (95, 100, 115), stones()), "iron": ("disc", (70, 85, 115), ingot()),
    "gold": ("disc", (150, 105, 35), coins()), "people": ("disc", (175, 120, 90), person(WHITE)),
    "naval": ("disc", (40, 90, 170), ship()), "glory": ("disc", (110, 60, 160), star(GOLD)),
    "artifact": ("disc", (35, 110, 105), amulet()), "unit": ("disc", (150, 50, 45), sword(colour=STEEL)),
    "diamonds": ("disc", (50, 80, 120), gem()), "none": ("disc", (90, 90, 90), minus((170, 170, 170))),
}

INFANTRY, CAVALRY, RANGED, UNKNOWN = (175, 55, 45), (50, 90, 175), (55, 130, 60), (115, 115, 115)


def troop_look(rest):
    key = rest.lower()
    if "sword" in key or "infantry" in key:
        return "shield", INFANTRY, sword(colour=STEEL)
    if "knight" in key or "cavalry" in key:
        return "shield", CAVALRY, horseshoe(STEEL)
    if "archer" in key or "ranged" in key:
        return "shield", RANGED, bow(WHITE)
    if "hero" in key:
        return "shield", (120, 70, 160), crown()
    return "shield", UNKNOWN, soldier(shade(WHITE, 0.85))


def look(atlas, name):
    """(base shape, base colour, symbol parts), or None where no symbol fits the name."""
    rest = name[:-len("_small")] if name.endswith("_small") else name
    rest = rest[:-len("_log")] if rest.endswith("_log") else rest
    if atlas == "Units":
        if rest.startswith("unit_type_"):
            base, rgb, parts = troop_look(rest)
            return "disc", rgb, parts
        return troop_look(rest)
    if atlas == "Heroes":
        body = rest[len("hero_"):]
        if body == "unknown":
            return "disc", (85, 85, 95), person((160, 160, 170))
        if "knight" in body:
            return "disc", CAVALRY, person(WHITE) + [(Poly([(22, 16), (32, 8), (42, 16), (42, 22), (22, 22)]), STEEL)]
        if "archer" in body:
            return "disc", RANGED, [(Poly([(18, 30), (32, 6), (46, 30)]), (40, 95, 45))] + person(WHITE)
        return "disc", (140, 80, 170), person(WHITE)
    if atlas == "Banners":
        body = rest[len("banner_"):]
        rgb = {"own": (50, 170, 70), "own_selected": (50, 170, 70), "ally": (70, 115, 230), "enemy": (205, 50, 50),
               "red": (205, 50, 50), "blue": (70, 115, 230)}.get(body, (130, 130, 130))
        symbol = {"own": tower(WHITE), "own_selected": tower(WHITE), "ally": rings(WHITE),
                  "enemy": crossed_swords(WHITE), "red": star(WHITE, r=14, cy=28), "blue": star(WHITE, r=14, cy=28)}
        # The whole square is cloth: a banner's slots show the symbol's picture edge to edge.
        return ("cloth_selected" if body.endswith("selected") else "cloth"), rgb, symbol.get(body, [])
    if atlas == "Skills":
        body = rest[len("skill_"):] if rest.startswith("skill_") else rest
        return "diamond", (60, 120, 160), {"leadership": crown(), "archery": bow(WHITE)}.get(body, soldier(WHITE))
    if atlas == "CitySkill":
        return "diamond", (60, 120, 160), {"economy": scales(WHITE), "military": crossed_swords(WHITE),
                                           "CONTROL_icon": crown()}.get(rest, crown())
    if atlas == "Buildings":
        return "tile", (150, 110, 70), {"foodfarm": wheat(), "barracks": crossed_swords(WHITE),
                                        "townhall": castle(WHITE), "wall": wall(WHITE)}.get(rest, house(WHITE))
    if atlas != "Canvas":
        return None
    if rest.startswith("mercenaryRequirement_"):
        base, rgb, parts = troop_look(rest[len("mercenaryRequirement_"):])
        return "tile", rgb, parts
    if rest.startswith("resource-"):
        entry = RESOURCE.get(rest[len("resource-"):])
        return entry
    simple = CANVAS.get(rest)
    if simple is not None:
        return simple
    return None


RED, BLUE, GREEN, GREY = (200, 55, 50), (60, 100, 200), (50, 160, 70), (120, 120, 120)
ORANGE, PURPLE, JOB, ORDER, TERRA = (200, 120, 40), (120, 70, 160), (55, 95, 150), (165, 70, 50), (90, 140, 60)

CANVAS = {
    "player_status_online": ("disc", GREEN, check(WHITE)),
    "player_status_offline": ("disc", GREY, moon(WHITE)),
    "player_status_war": ("disc", RED, crossed_swords(WHITE)),
    "icon_relation_owner": ("disc", GREEN, crown()),
    "icon_relation_ally": ("disc", BLUE, rings(WHITE)),
    "icon_relation_enemy": ("disc", RED, crossed_swords(WHITE)),
    "icon_relation_neutral": ("disc", GREY, minus(WHITE)),
    "icon_diplomacy_peace": ("diamond", GREEN, flag(WHITE)),
    "icon_diplomacy_war": ("diamond", RED, crossed_swords(WHITE)),
    "icon_diplomacy_alliance": ("diamond", BLUE, rings(WHITE)),
    "icon_army_aggression_aggressive": ("shield", RED, sword(colour=WHITE)),
    "icon_army_aggression_defensive": ("shield", BLUE, small_shield(WHITE)),
    "icon_army_aggression_passive": ("shield", GREY, pause(WHITE)),
    "icon_army_aggression_mixed": ("shield_split", (RED, BLUE), sword(colour=WHITE)),
    "icon_army_range_near": ("shield", ORANGE, sword(colour=WHITE)),
    "icon_army_range_far": ("shield", ORANGE, bow(WHITE)),
    "icon_army_range_mixed": ("shield", ORANGE, sword(cx=22, colour=WHITE) + [(Line(36, 50, 50, 14, 3), WHITE),
                                                                           (Poly([(52, 10), (44, 16), (52, 20)]), WHITE)]),
    "icon_army_attack": ("shield", ORANGE, sword(colour=WHITE)),
    "icon_army_move": ("shield", ORANGE, arrow(WHITE)),
    "icon_army_defend": ("shield", ORANGE, small_shield(WHITE)),
    "icon_army_knights": ("shield", CAVALRY, horseshoe(STEEL)),
    "icon_army_archers": ("shield", RANGED, bow(WHITE)),
    "icon_army_move-attack": ("shield", ORANGE, sword(colour=WHITE, angle=90)),
    "requirement-met": ("disc", GREEN, check(WHITE)),
    "requirement-failed": ("disc", RED, cross(WHITE)),
    # The tile kinds a terraforming turns cells into, and the world map's terraforming actions.
    "GRASS": ("tile", TERRA, grass((170, 230, 120))),
    "TREE": ("tile", TERRA, tree((40, 110, 40))),
    "ROCK": ("tile", TERRA, rock()),
    "SAND": ("tile", TERRA, sand()),
    "WATER": ("tile", TERRA, waves((120, 180, 255))),
    "FOREST": ("tile", TERRA, tree((40, 110, 40)) + [(Line(48, 42, 48, 58, 4), WHITE), (Line(40, 50, 56, 50, 4), WHITE)]),
    "CLEAR": ("tile", TERRA, tree((40, 110, 40)) + cross(RED)),
    "icon_army_defence": ("shield", ORANGE, small_shield(WHITE)),
    "icon_upgrade": ("disc", (60, 150, 80), spiral_up(WHITE)),
    "icon_downgrade": ("disc", (200, 120, 40), down_arrow(WHITE)),
    "icon_demolish": ("disc", RED, hammer(STEEL) + cross(WHITE)),
    # Tinted by the weapon's strength, so white on nothing.
    "icon_weapon": ("none", None, sword(colour=WHITE, angle=45)),
    "icon_action_attack": ("tile", PURPLE, sword(colour=WHITE)),
    "icon_action_move": ("tile", PURPLE, arrow(WHITE)),
    "icon_action_enter_city": ("tile", PURPLE, door(WHITE)),
    "icon_action_city_info": ("tile", PURPLE, info(WHITE)),
    "icon_action_spy": ("tile", PURPLE, eye(WHITE)),
    "icon_action_reinforce": ("tile", PURPLE, small_shield(WHITE)),
    "icon_action_explore": ("tile", PURPLE, flag(WHITE)),
    "icon_action_settle": ("tile", PURPLE, house(WHITE)),
    "icon_action_scout": ("tile", PURPLE, target(WHITE)),
    "icon_action_terraform_clear_trees": ("tile", TERRA, tree() + cross(RED)),
    "icon_action_terraform_clear_rocks": ("tile", TERRA, rock() + cross(RED)),
    "icon_action_terraform_fill_water": ("tile", TERRA, waves() + [(Line(14, 14, 50, 14, 5), (150, 110, 70))]),
    "icon_action_terraform_plant_trees": ("tile", TERRA, tree() + [(Line(48, 42, 48, 58, 4), WHITE),
                                                                   (Line(40, 50, 56, 50, 4), WHITE)]),
    "icon_action_terraform_build_wall": ("tile", TERRA, wall(WHITE)),
    "advance_game_aspect_economy": ("diamond", (190, 150, 60), scales(WHITE)),
    "advance_game_aspect_military": ("diamond", (190, 150, 60), crossed_swords(WHITE)),
    "advance_node_economy": ("diamond", (160, 120, 50), coin()),
    "advance_node_military": ("diamond", (160, 120, 50), sword(colour=WHITE)),
    "advance.step.done": ("diamond", (70, 150, 70), check(WHITE)),
    "advance.step.open": ("diamond", (150, 150, 150), [(Ring(32, 32, 7, 11), WHITE)]),
    "advance_reward_gold": ("diamond", (160, 120, 50), coin()),
    "advance_reward_unit": ("diamond", (160, 120, 50), soldier(WHITE)),
    "stat_attack": ("disc", RED, sword(colour=WHITE)),
    "stat_defense": ("disc", BLUE, small_shield(WHITE)),
    "stat_speed": ("disc", (220, 180, 40), bolt(WHITE)),
    "icon_item_apple": ("diamond", (40, 150, 140), apple()),
    "icon_item_sword": ("diamond", (40, 150, 140), sword(colour=STEEL)),
    "empty-slots": ("none", None, slot()),
    "fake_ally_1": ("shield", BLUE, [(Rect(27, 8, 37, 56), WHITE)]),
    "fake_ally_2": ("shield", BLUE, [(Line(14, 12, 50, 50, 9), WHITE)]),
    "fake_ally_3": ("shield", BLUE, [(Rect(27, 8, 37, 56), WHITE), (Rect(12, 22, 52, 31), WHITE)]),
    "selection_button_icon_no": ("tile", (190, 60, 55), cross(WHITE)),
    "selection_button_icon_yes": ("tile", (60, 160, 80), check(WHITE)),
    "selection_button_icon_building_artifact_storage": ("tile", JOB, amulet()),
    "selection_button_icon_select_all_armies": ("tile", JOB, people(WHITE)),
    "selection_button_icon_building_upgrade": ("tile", JOB, spiral_up(WHITE)),
    "selection_button_icon_upgrade": ("tile", JOB, spiral_up(WHITE)),
    "selection_button_icon_building_downgrade": ("tile", JOB, down_arrow(WHITE)),
    "selection_button_icon_building_info": ("tile", JOB, info(WHITE)),
    "selection_button_icon_info": ("tile", JOB, info(WHITE)),
    "selection_button_icon_building_heroes": ("tile", JOB, crown()),
    "selection_button_icon_hero_details": ("tile", JOB, person(WHITE) + [(Poly([(22, 14), (26, 4), (32, 10), (38, 4), (42, 14)]), GOLD)]),
    "selection_button_icon_resources": ("tile", JOB, sack()),
    "selection_button_icon_training": ("tile", JOB, target(WHITE)),
    "selection_button_icon_building_mercanaries": ("tile", JOB, tent(WHITE)),
    "selection_button_icon_building_select": ("tile", JOB, [(Line(16, 16, 48, 48, 5), WHITE),
                                                            (Poly([(12, 12), (36, 20), (20, 36)]), WHITE)]),
    "selection_button_icon_building_demolish": ("tile", JOB, hammer(STEEL) + cross((230, 80, 60))),
    "selection_button_icon_terraform": ("tile", TERRA, [(Line(20, 54, 38, 22, 5), WOOD),
                                                        (Poly([(30, 18), (52, 10), (46, 28)]), STEEL)]),
    "selection_button_icon_terraform_grass": ("tile", TERRA, grass((170, 230, 120))),
    "selection_button_icon_terraform_tree": ("tile", TERRA, tree((40, 110, 40))),
    "selection_button_icon_terraform_rock": ("tile", TERRA, rock()),
    "selection_button_icon_terraform_sand": ("tile", TERRA, sand()),
    "selection_button_icon_terraform_water": ("tile", TERRA, waves((120, 180, 255))),
    "selection_button_icon_harvest": ("tile", JOB, wheat()),
    "selection_button_icon_market": ("tile", JOB, scales(WHITE)),
    "selection_button_icon_auction": ("tile", JOB, hammer(GOLD) + [(Rect(34, 48, 56, 54), WOOD)]),
    "selection_button_icon_diplomacy": ("tile", JOB, scroll()),
    "selection_button_icon_collect_taxes": ("tile", JOB, bag_of_gold()),
    "selection_button_icon_build": ("tile", JOB, hammer(STEEL)),
    "selection_button_icon_build_foodfarm": ("tile", JOB, wheat() + [(Circle(50, 50, 9), (60, 160, 80)),
                                                                     (Line(50, 44, 50, 56, 3), WHITE),
                                                                     (Line(44, 50, 56, 50, 3), WHITE)]),
    "selection_button_icon_build_wall": ("tile", JOB, wall(WHITE)),
    "selection_button_icon_army_modify": ("tile", JOB, small_shield(WHITE) + [(Circle(48, 48, 9), (230, 150, 40)),
                                                                              (Line(48, 43, 48, 53, 3), WHITE),
                                                                              (Line(43, 48, 53, 48, 3), WHITE)]),
    "selection_button_icon_hire_troop": ("tile", JOB, soldier(WHITE) + [(Circle(50, 16, 9), (60, 160, 80)),
                                                                        (Line(50, 10, 50, 22, 3), WHITE),
                                                                        (Line(44, 16, 56, 16, 3), WHITE)]),
    "selection_button_icon_stat_upgrade": ("tile", JOB, star(GOLD, r=16, cy=36) + [(Poly([(32, 4), (42, 16), (22, 16)]), WHITE)]),
    "selection_button_icon_move": ("tile", ORDER, arrow(WHITE)),
    "selection_button_icon_advance": ("tile", ORDER, arrow(WHITE) + [(Line(10, 22, 10, 42, 4), WHITE)]),
    "selection_button_icon_attack_cell": ("tile", ORDER, sword(colour=WHITE) + [(Rect(6, 50, 58, 56), (110, 170, 80))]),
    "selection_button_icon_attack_ground": ("tile", ORDER, sword(colour=WHITE, angle=180)),
    "selection_button_icon_capture_castle": ("tile", ORDER, tower(WHITE) + [(Poly([(46, 4), (58, 8), (46, 12)]), GOLD)]),
    "selection_button_icon_attack_mark_tower": ("tile", ORDER, tower(WHITE) + [(Line(44, 40, 58, 54, 4), (240, 200, 60))]),
    "selection_button_icon_attack": ("tile", ORDER, crossed_swords(WHITE)),
    "selection_button_icon_prepare_exit": ("tile", ORDER, hourglass(WHITE)),
    "selection_button_icon_exit": ("tile", ORDER, door(WHITE)),
    "selection_button_icon_exit_time": ("tile", ORDER, hourglass(GOLD)),
    "selection_button_icon_robbery": ("tile", ORDER, bag_of_gold()),
    "selection_button_icon_adventure_hut": ("tile", ORDER, house(WHITE)),
    "selection_button_icon_destroy_castle": ("tile", ORDER, torch_fire()),
    "selection_button_icon_attack_quest_building": ("tile", ORDER, flag(WHITE) + [(Line(40, 36, 56, 56, 4), STEEL)]),
}
