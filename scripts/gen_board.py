#!/usr/bin/env python3
"""Writes assets/board/board.json and assets/board/slots.json.

The board is computed here once; the game reads the plain numbers and never recomputes them, so
recorded drops stay bound to this file. Changing anything here means recording the tables again.
Usage: scripts/gen_board.py [output folder, default assets/board]
"""
import json
import math
import os
import sys

X_SPACE = 0.4665          # slot centres and pins in a row are this far apart
ROW_GAP = 0.42            # vertical distance between pin rows
TOP_ROW_Y = 3.0           # the 3-pin row
PIN_R = 0.065
BALL_R = 0.12
SKIN = 0.01               # Box2D keeps this skin around every polygon
SLOT_DROP = 0.73          # bottom pin row to slot tops (positionSetValues)
SLOT_DEPTH = 0.2
DIVIDER_W = 0.05
DIVIDER_H = 0.36
DIVIDER_TIP = 0.04
WALL_T = 0.1
SPAWN_Y = TOP_ROW_Y + 0.4
SPAWN_HALF = 0.2
TRAP_R = 0.085             # round traps; angled ones are diamonds
DIAMOND_HW = 0.12
DIAMOND_HH = 0.075
LINE_BELOW_ROW = 0.06     # multiplier lines sit just under a pin row...
LINE_HALF_H = 0.005
COUNTS = range(9, 16)

MATERIALS = {
    "pin": {"friction": 0.1, "restitution": 0.3},
    "wall": {"friction": 0.1, "restitution": 0.3},
    "trap": {"friction": 0.1, "restitution": 0.55},
    "divider": {"friction": 0.1, "restitution": 0.3},
    "slot": {"friction": 0.5, "restitution": 0.0},
}
BALL = {"radius": BALL_R, "density": 1.0, "friction": 0.1, "restitution": 0.3,
        "linearDamping": 0.1, "angularDamping": 0.5}
PHYSICS = {"gravity": [0.0, -22.0], "step": 0.02, "velocityIterations": 8, "positionIterations": 3}

# Trap sites per slot count as (row, pin index in the row). A trap takes the place of that pin
# (the pin is left out of that count's board), so the gaps to its neighbours stay wide.
TRAP_SITES = {
    9: [(4, 6), (6, 0), (7, 8)],
    10: [(4, 0), (6, 8), (8, 9)],
    11: [(3, 5), (5, 0), (7, 8), (9, 1)],
    12: [(4, 6), (6, 0), (8, 9), (10, 2)],
    13: [(3, 0), (5, 7), (7, 1), (9, 10), (11, 2)],
    14: [(4, 0), (5, 7), (8, 9), (10, 2), (12, 12)],
    15: [(3, 5), (5, 0), (7, 8), (9, 1), (11, 11), (13, 2)],
}


def r6(v):
    v = round(v, 6)
    return 0.0 if v == 0 else v


def row_y(row):
    return TOP_ROW_Y - row * ROW_GAP


def row_pins(row):
    count = row + 3
    return [(X_SPACE * (k - (count - 1) / 2.0), row_y(row)) for k in range(count)]


def pin(x, y):
    return {"x": r6(x), "y": r6(y), "r": PIN_R}


def polygon(points):
    area = sum(points[i][0] * points[(i + 1) % len(points)][1] -
               points[(i + 1) % len(points)][0] * points[i][1] for i in range(len(points)))
    if area < 0:
        points = list(reversed(points))
    return {"type": "polygon", "points": [[r6(x), r6(y)] for x, y in points]}


def circle(x, y, r):
    return {"type": "circle", "x": r6(x), "y": r6(y), "r": r6(r)}


# Each side wall has two pieces. The upper one runs parallel to the triangle's edge, a little
# more than a ball away from the outer pins (the upper pieces of all counts lie on one line);
# the lower one leans back in under the bottom row and ends exactly on the outer corner of the
# outer slot, so walls and slot row close the board.
EDGE_LEN = math.hypot(X_SPACE / 2, ROW_GAP)
EDGE_UP = (-X_SPACE / 2 / EDGE_LEN, ROW_GAP / EDGE_LEN)      # up along the right edge
EDGE_OUT = (ROW_GAP / EDGE_LEN, X_SPACE / 2 / EDGE_LEN)      # away from the board
WALL_CLEAR = 0.37         # outer pin centres to the upper wall face
FOOT_LEAN = 0.6           # lower piece: outward run per unit of height


def bottom_row(n):
    return n - 2


def slot_top_y(n):
    return row_y(bottom_row(n)) - SLOT_DROP


def upper_face_x(y):
    """x of the right wall's upper inner face at height y (the same line for every count)."""
    px, py = X_SPACE, row_y(0)                   # outer pin of the top row
    fx, fy = px + EDGE_OUT[0] * WALL_CLEAR, py + EDGE_OUT[1] * WALL_CLEAR
    return fx + (y - fy) / EDGE_UP[1] * EDGE_UP[0]


def wall_joint(n):
    """Where the right wall's two pieces meet."""
    bx, by = n * X_SPACE / 2, slot_top_y(n)
    # upper_face_x(y) == bx + FOOT_LEAN * (y - by), and upper_face_x is linear in y
    a0 = upper_face_x(0.0)
    slope = upper_face_x(1.0) - a0
    y = (bx - FOOT_LEAN * by - a0) / (slope - FOOT_LEAN)
    return bx + FOOT_LEAN * (y - by), y


def wall_face_x(y, n):
    jx, jy = wall_joint(n)
    if y >= jy:
        return upper_face_x(y)
    return n * X_SPACE / 2 + FOOT_LEAN * (y - slot_top_y(n))


def walls(n):
    bx, by = n * X_SPACE / 2, slot_top_y(n)
    jx, jy = wall_joint(n)
    tx, ty = upper_face_x(SPAWN_Y), SPAWN_Y
    ux, uy = EDGE_OUT[0] * WALL_T, EDGE_OUT[1] * WALL_T
    lean = math.hypot(1.0, FOOT_LEAN)
    lx, ly = WALL_T / lean, -FOOT_LEAN * WALL_T / lean
    upper = [(jx, jy), (jx + ux, jy + uy), (tx + ux, ty + uy), (tx, ty)]
    lower = [(bx, by), (bx + lx, by + ly), (jx + lx, jy + ly), (jx, jy)]
    mirror = lambda pts: [(-x, y) for x, y in pts]
    return [polygon(upper), polygon(lower), polygon(mirror(upper)), polygon(mirror(lower))]


def pin_index(row, k):
    return sum(r + 3 for r in range(row)) + k


def trap(row, k, angled):
    x, y = row_pins(row)[k]
    if angled and 0 < k < row + 2:       # a diamond next to a wall would narrow the gap
        shape = polygon([(x, y - DIAMOND_HH), (x + DIAMOND_HW, y), (x, y + DIAMOND_HH),
                         (x - DIAMOND_HW, y)])
    else:
        shape = circle(x, y, TRAP_R)
    shape["replacesPin"] = pin_index(row, k)
    return shape


def x_lines():
    # Shared by every slot count, so they sit inside the smallest board: one under each of the
    # rows 0 to 6. Extra balls start half way to the next row, below the line, so they never
    # start inside the line that made them.
    lines = []
    for row in range(0, 7):
        y = row_y(row) - LINE_BELOW_ROW
        spawn_y = row_y(row) - ROW_GAP / 2
        half = upper_face_x(y) - 0.05
        spawn_half = upper_face_x(spawn_y) - BALL_R - 0.08
        lines.append({"y": r6(y), "halfWidth": r6(half), "halfHeight": LINE_HALF_H,
                      "spawnY": r6(spawn_y), "spawnXMin": r6(-spawn_half),
                      "spawnXMax": r6(spawn_half)})
    return lines


# Where the board may go on the 1080x1920 canvas (y up): above the slot-count buttons, below
# the stats panel and the payout band; the boost buttons in the top corners stay clear of the
# narrow top of the board. The side margin keeps the walls just inside the screen's edges.
CANVAS_W, CANVAS_H = 1080, 1920
BAND_BOTTOM, BAND_TOP = 452, 1500
SIDE_MARGIN = 0.02


def camera(n):
    half_w = wall_joint(n)[0] + WALL_T + SIDE_MARGIN
    top = SPAWN_Y + 0.3
    bottom = slot_top_y(n) - SLOT_DEPTH - 0.2
    width, height = 2 * half_w, top - bottom
    # As large as the band allows, limited by the width; the board's middle on the band's middle.
    band = (BAND_TOP - BAND_BOTTOM) / CANVAS_H
    size = max(width / (2 * CANVAS_W / CANVAS_H), height / (2 * band))
    middle = (BAND_TOP + BAND_BOTTOM) / 2 / CANVAS_H  # of the canvas height, from the bottom
    centre = (top + bottom) / 2
    return {"slots": n, "size": r6(size), "x": 0.0, "y": r6(centre - (middle - 0.5) * 2 * size)}


def board():
    s = X_SPACE
    return {
        "physics": PHYSICS,
        "ball": BALL,
        "spawn": {"y": r6(SPAWN_Y), "xMin": -SPAWN_HALF, "xMax": SPAWN_HALF},
        "materials": MATERIALS,
        "base": {"defaultTransformY": r6(row_y(7)),
                 "rows": [[pin(x, y) for x, y in row_pins(r)] for r in range(8)]},
        "sections": [{"y": r6(row_y(8 + i)), "pins": [pin(x, y) for x, y in row_pins(8 + i)]}
                     for i in range(6)],
        "slot": {
            "xSpace": s,
            "positionSetValues": SLOT_DROP,
            "body": polygon([(-s / 2, -SLOT_DEPTH), (s / 2, -SLOT_DEPTH), (s / 2, 0),
                             (-s / 2, 0)]),
            "divider": polygon([(-s / 2 - DIVIDER_W / 2, 0), (-s / 2 + DIVIDER_W / 2, 0),
                                (-s / 2 + DIVIDER_W / 2, DIVIDER_H - DIVIDER_TIP),
                                (-s / 2, DIVIDER_H),
                                (-s / 2 - DIVIDER_W / 2, DIVIDER_H - DIVIDER_TIP)]),
        },
        "walls": {str(n): walls(n) for n in COUNTS},
        "traps": {str(n): [trap(r, k, i % 2 == 1) for i, (r, k) in enumerate(TRAP_SITES[n])]
                  for n in COUNTS},
        "xLines": x_lines(),
        "cameras": [camera(n) for n in COUNTS],
    }


def lerp_colour(a, b, t):
    return [r6(a[i] + (b[i] - a[i]) * t) for i in range(4)]


HOT = [1.0, 0.18, 0.25, 1.0]
WARM = [1.0, 0.62, 0.12, 1.0]
COOL = [0.98, 0.88, 0.30, 1.0]


def colours(n):
    mid = (n - 1) / 2
    out = []
    for i in range(n):
        t = abs(i - mid) / mid          # 1 at the edges, 0 in the centre
        out.append(lerp_colour(COOL, WARM, t / 0.6) if t < 0.6 else
                   lerp_colour(WARM, HOT, (t - 0.6) / 0.4))
    return out


def pitches(n):
    mid = (n - 1) / 2
    return [r6(0.8 + 0.8 * (abs(i - mid) / mid) ** 1.5) for i in range(n)]


# Multipliers from the centre out; the lists are mirrored. Every list holds a value below 1,
# one in [1, XValue) and one >= XValue, so every kind of drop finds a record.
HALVES = {
    "low": {9: [0.9, 1, 1.1, 2.1, 5.6], 10: [0.9, 1, 1.1, 3, 8.9],
            11: [0.9, 1, 1.1, 1.3, 3, 8.4], 12: [0.9, 1, 1.1, 1.4, 3, 10],
            13: [0.8, 0.9, 1.2, 1.9, 3, 4, 8.1], 14: [0.8, 0.9, 1.1, 1.3, 1.9, 4, 7.1],
            15: [0.9, 1, 1.1, 1.5, 2, 3, 8, 15]},
    "mid": {9: [0.6, 0.8, 1.5, 3, 13], 10: [0.4, 0.6, 1.4, 5, 22],
            11: [0.5, 0.7, 1.3, 3, 5, 22], 12: [0.3, 0.6, 1.5, 4, 11, 33],
            13: [0.4, 0.7, 1.8, 3, 5, 13, 43], 14: [0.2, 0.5, 1.3, 4, 7, 15, 58],
            15: [0.3, 0.5, 1.3, 3, 5, 11, 18, 88]},
    "high": {9: [0.2, 0.2, 1.5, 4, 29], 10: [0.2, 0.3, 1.4, 9, 76],
             11: [0.2, 0.4, 1.4, 5.2, 14, 120], 12: [0.2, 0.2, 1.1, 8.1, 24, 170],
             13: [0.2, 0.2, 1, 4, 11, 37, 260], 14: [0.2, 0.3, 1.9, 5, 18, 56, 420],
             15: [0.2, 0.2, 0.3, 1.5, 3, 10, 130, 1000]},
}


def mirrored(half, n):
    # half[0] is the centre; odd counts share it, even counts have two centre slots.
    right = list(reversed(half))           # edge ... centre
    return right + list(reversed(right if n % 2 == 0 else right[:-1]))


def slots():
    out = {"defaultGameDifficulty": {"XValue": 2.0, "DropPercentage": 30},
           "ballColors": {"green": [0.30, 0.85, 0.40, 1.0], "yellow": [1.0, 0.52, 0.12, 1.0],
                          "red": [0.95, 0.25, 0.25, 1.0], "gold": [1.0, 0.86, 0.22, 1.0]},
           "counts": {}}
    for n in COUNTS:
        entry = {"colors": colours(n), "pitch": pitches(n)}
        for risk in ("low", "mid", "high"):
            values = mirrored(HALVES[risk][n], n)
            assert len(values) == n, (risk, n, len(values))
            entry[risk] = values
        out["counts"][str(n)] = entry
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "board")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("board.json", board()), ("slots.json", slots())):
        with open(os.path.join(folder, name), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
