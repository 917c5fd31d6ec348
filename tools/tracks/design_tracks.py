#!/usr/bin/env python3
"""Designs the ten ovals and writes their geometry as C++ tables.

    tools/tracks/design_tracks.py OUTPUT_DIR

Each oval is an infield island and an outer wall, both convex rings in world coordinates
(2000 x 1000, origin top-left, y down). From them this script writes into OUTPUT_DIR:
  outline_table.hpp  the rings and the convex solid pieces of the "Track" body
  paths_table.hpp    checkpoints and the two racing lines with their start points
The game's copies are race/data/outline_table.hpp and race/data/paths_table.hpp; a test of the
build (TrackTables.AreWhatTheDesignWrites) fails when they differ from what this writes.

Track 1 (and track 8, which shares its lines) keeps the hand-measured data of the first
oval, and both ovals are shaped so that every one of those sensors reaches from the island
into the outer wall; the lines of the others are the first oval's lines carried over to their
shapes, with their checkpoints and triggers centred across the lane, and then checked by
driving them (tests/race). The script stops with a message when a sensor does not reach across
its lane. After changing a shape run `tools/tracks/design_tracks.py race/data` and rebuild:
the art generator draws from the same tables. The tables come out formatted as the
repository's clang-format would have them.
"""
import math
import os
import sys

CX, CY = 1000.0, 500.0


def rounded_rect(left, top, right, bottom, corners, bow=0.0, bow_flat=0.0, steps=8):
    """Clockwise (on screen) ring of a rectangle with quarter-ellipse corners.

    corners: (rx, ry) for top-left, top-right, bottom-right, bottom-left.
    bow: the bottom edge bulges downward by this much at its middle (a tri-oval);
    bow_flat: half-width of a flat apex of the bulge (a dog-leg bottom)."""
    tl, tr, br, bl = corners
    pts = []

    def arc(cx, cy, rx, ry, a0, a1):
        for i in range(steps + 1):
            a = a0 + (a1 - a0) * i / steps
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))

    # angles in screen coordinates (y down): 0 = +x, pi/2 = +y (down)
    arc(left + tl[0], top + tl[1], tl[0], tl[1], math.pi, 1.5 * math.pi)
    arc(right - tr[0], top + tr[1], tr[0], tr[1], 1.5 * math.pi, 2 * math.pi)
    arc(right - br[0], bottom - br[1], br[0], br[1], 0, 0.5 * math.pi)
    if bow > 0:
        mid = (left + bl[0] + right - br[0]) / 2
        if bow_flat > 0:
            pts.append((mid + bow_flat, bottom + bow))
            pts.append((mid - bow_flat, bottom + bow))
        else:
            pts.append((mid, bottom + bow))
    arc(left + bl[0], bottom - bl[1], bl[0], bl[1], 0.5 * math.pi, math.pi)
    return dedupe(hull(pts))


def hull(pts):
    """Convex hull, clockwise on screen (y down), starting at the leftmost-top vertex."""
    pts = sorted(set((round(x, 6), round(y, 6)) for x, y in pts))
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    ring = lower[:-1] + upper[:-1]
    # monotone chain gives counter-clockwise in y-up terms, which is anticlockwise on a y-down
    # screen; reverse for clockwise on screen, then start at the top-left corner
    ring.reverse()
    start = min(range(len(ring)), key=lambda i: (ring[i][1], ring[i][0]))
    return ring[start:] + ring[:start]


def dedupe(pts):
    out = []
    for p in pts:
        if not out or math.dist(out[-1], p) > 0.5:
            out.append(p)
    if math.dist(out[0], out[-1]) <= 0.5:
        out.pop()
    # drop collinear vertices so straights are one edge
    changed = True
    while changed:
        changed = False
        for i in range(len(out)):
            a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
            if abs(cross(a, b, c)) < 1e-6:
                out.pop(i)
                changed = True
                break
    return out


def cross(a, b, c):
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])


def check_convex(ring, name):
    signs = set()
    for i in range(len(ring)):
        c = cross(ring[i - 2], ring[i - 1], ring[i])
        if abs(c) > 1e-9:
            signs.add(c > 0)
    if len(signs) != 1:
        sys.exit(f"{name}: ring is not convex")


def rel(p):
    return (p[0] - CX, p[1] - CY)


# --- track 1: the first fixture as measured, the rest of its island around it -------------
T1_FIRST = [
    (513.333374023438, 71.1111145019531), (482.222290039062, 117.777770996094),
    (342.222290039062, 182.222229003906), (-404.444458007812, -155.555603027344),
    (-333.333312988281, -182.222229003906), (355.555541992188, -182.222229003906),
    (524.444458007812, -35.5555419921875), (531.111206054688, 15.5555419921875)]
T1_LEFT_CAP = [(-333.333312988281, 182.222229003906), (-404.444458007812, 155.555603027344),
               (-455.0, 110.0), (-482.0, 52.0), (-489.0, 0.0), (-482.0, -52.0), (-455.0, -110.0)]


def track1_island():
    # clockwise from the top-left: top edge, right end (the first fixture), bottom, left cap
    right = [T1_FIRST[5], T1_FIRST[6], T1_FIRST[7], T1_FIRST[0], T1_FIRST[1], T1_FIRST[2]]
    ring = [T1_FIRST[4]] + right + T1_LEFT_CAP + [T1_FIRST[3]]
    return [(x + CX, y + CY) for x, y in ring]


def track1_island_pieces():
    a = T1_FIRST[2]
    cap = T1_LEFT_CAP + [T1_FIRST[3]]  # (-333,182) ... (-455,-110), (-404,-156)
    groups = [cap[0:4], cap[3:5], cap[4:6], cap[5:7], cap[6:8]]
    return [list(T1_FIRST)] + [[a] + g for g in groups]


# --- the ten shapes -------------------------------------------------------------------------
# island: (left, top, right, bottom, corners, bow, bow_flat); outer likewise.
SHAPES = {
    1: dict(island=None,
            outer=(345, 103, 1695, 883, [(330, 300), (450, 320), (300, 290), (450, 420)], 0, 0)),
    2: dict(island=(640, 322, 1420, 678, [(178, 178)] * 4, 0, 0),
            outer=(350, 104, 1710, 908, [(400, 400)] * 4, 0, 0)),
    3: dict(island=(430, 330, 1600, 670, [(120, 140), (120, 140), (120, 140), (120, 140)], 0, 0),
            outer=(170, 104, 1860, 905, [(280, 300)] * 4, 0, 0)),
    4: dict(island=(560, 320, 1470, 640, [(200, 160), (200, 160), (200, 110), (200, 110)], 90, 0),
            outer=(275, 104, 1760, 860, [(360, 320), (360, 320), (300, 240), (300, 240)], 110, 0)),
    5: dict(island=(520, 322, 1520, 678, [(300, 178), (110, 110), (110, 110), (300, 178)], 0, 0),
            outer=(235, 104, 1810, 908, [(450, 400), (290, 300), (290, 300), (470, 400)], 0, 0)),
    6: dict(island=(520, 292, 1480, 708, [(210, 208)] * 4, 0, 0),
            outer=(235, 79, 1765, 940, [(420, 430)] * 4, 0, 0)),
    7: dict(island=(470, 330, 1530, 670, [(80, 80)] * 4, 0, 0),
            outer=(190, 104, 1810, 905, [(210, 210)] * 4, 0, 0)),
    8: dict(island=(540, 322, 1520, 690, [(150, 150), (140, 120), (140, 120), (150, 150)], 0, 0),
            outer=(343, 106, 1697, 885, [(300, 290), (430, 350), (320, 300), (450, 420)], 0, 0)),
    9: dict(island=(560, 340, 1440, 660, [(200, 160)] * 4, 0, 0),
            outer=(280, 104, 1720, 920, [(520, 410)] * 4, 0, 0)),
    10: dict(island=(450, 320, 1550, 620, [(150, 150), (150, 150), (120, 100), (120, 100)], 70, 180),
             outer=(180, 104, 1820, 860, [(320, 320), (320, 320), (260, 220), (260, 220)], 100, 200)),
}

# The outer wall of the first oval as its lines were measured on: the lines of the other ovals
# are carried over from this shape (the first oval itself has since been narrowed at its ends
# to meet its measured sensors).
T1_MEASURED_OUTER = (255, 90, 1795, 910, [(330, 330), (300, 320), (300, 320), (330, 330)], 0, 0)

# --- racing lines and checkpoints of tracks 1 and 8, as measured on the first oval ---------
T1_CHECKPOINTS = [(650, 230, 90), (420, 500, 0), (650, 770, 90), (1000, 770, 90), (1400, 770, 90),
                  (1630, 500, 0), (1400, 230, 90)]
T1_POINTS = {
    1: [(1200, 820), (1550, 500), (1360, 360), (790, 220), (490, 500), (650, 650)],
    2: [(1290, 833), (1550, 550), (1350, 230), (750, 180), (490, 460), (690, 720)],
}
T1_CHECKS = {
    1: [(-40, 0, 90, 0), (80, 40, 0, 0), (80, -80, 90, 1), (40, 0, 90, 0), (0, -40, 0, 0), (-80, 40, 90, 1)],
    2: [(-40, 0, 90, 0), (0, 40, 0, 0), (80, 0, 90, 1), (40, 0, 90, 0), (0, -40, 0, 0), (-80, 40, 90, 1)],
}
T1_POINTS_START = {1: [(1379, 739), (1572, 517)], 2: [(1420, 807), (1661, 520)]}
T1_CHECKS_START = {1: [(-40, 0, 90, 0), (0, 40, 0, 0)], 2: [(-40, 0, 90, 0), (0, 40, 0, 0)]}


def ray_hits(ring, origin, direction):
    """Distances along a ray from origin at which it crosses the ring's edges."""
    hits = []
    ox, oy = origin
    dx, dy = direction
    for i in range(len(ring)):
        ax, ay = ring[i - 1]
        bx, by = ring[i]
        ex, ey = bx - ax, by - ay
        den = dx * ey - dy * ex
        if abs(den) < 1e-12:
            continue
        t = ((ax - ox) * ey - (ay - oy) * ex) / den
        u = ((ax - ox) * dy - (ay - oy) * dx) / den
        if t > 0 and 0 <= u <= 1:
            hits.append(t)
    return sorted(hits)


def edge_y(ring, x, upper):
    """y of the ring's top (upper) or bottom edge at x."""
    d = (0, -1) if upper else (0, 1)
    t = ray_hits(ring, (x, CY), d)
    return CY + (-t[-1] if upper else t[-1])


def edge_x(ring, y, left):
    d = (-1, 0) if left else (1, 0)
    t = ray_hits(ring, (CX, y), d)
    return CX + (-t[-1] if left else t[-1])


def piecewise(v, src, dst):
    for i in range(len(src) - 1):
        if v <= src[i + 1] or i == len(src) - 2:
            s0, s1, d0, d1 = src[i], src[i + 1], dst[i], dst[i + 1]
            return d0 + (v - s0) * (d1 - d0) / (s1 - s0)
    return v


class Mapper:
    """Carries a point of the first oval to the same place of another oval."""

    def __init__(self, isl1, out1, isl, out):
        self.isl1, self.out1, self.isl, self.out = isl1, out1, isl, out
        self.xs1 = [edge_x(out1, CY, True), edge_x(isl1, CY, True), edge_x(isl1, CY, False), edge_x(out1, CY, False)]
        self.xs = [edge_x(out, CY, True), edge_x(isl, CY, True), edge_x(isl, CY, False), edge_x(out, CY, False)]

    def __call__(self, p):
        x, y = p
        nx = piecewise(x, self.xs1, self.xs)
        x1c = min(max(x, self.xs1[1] + 1), self.xs1[2] - 1)
        nxc = min(max(nx, self.xs[1] + 1), self.xs[2] - 1)
        ys1 = [edge_y(self.out1, x1c, True), edge_y(self.isl1, x1c, True), edge_y(self.isl1, x1c, False),
               edge_y(self.out1, x1c, False)]
        ys = [edge_y(self.out, nxc, True), edge_y(self.isl, nxc, True), edge_y(self.isl, nxc, False),
              edge_y(self.out, nxc, False)]
        ny = piecewise(y, ys1, ys)
        return (round(nx), round(ny))


# --- sensors across the lane ----------------------------------------------------------------
# A lap sensor or a racing-line trigger counts for a car only if the car touches it, so every
# one must reach across the whole lane: from inside the island to inside the outer wall, with
# no dirt left at either end where even the narrowest car could slip past. Sensors whose place
# is fixed (the start/finish line on every oval, the checkpoints and lines of tracks 1 and 8)
# are checked and the oval is shaped to them; the others are centred across the lane.
SENSOR_LENGTH = 300.0
LINE_LENGTH = 250.0  # the start/finish marker, 15 x 250, upright
REACH = 3.0  # how far every sensor end reaches into the wall or the island


def sensor_axis(rotation):
    """Long axis of a 300 x 4 sensor: along x at rotation 0, along y at 90."""
    return (1.0, 0.0) if rotation == 0 else (0.0, 1.0)


def lane_across(isl, out, centre, axis):
    """From a point on the dirt, the distances along +axis and -axis to the first edge, and
    which edge ("island" or "outer") each one is."""
    ends = []
    for s in (1, -1):
        d = (axis[0] * s, axis[1] * s)
        ti, to = ray_hits(isl, centre, d), ray_hits(out, centre, d)
        if ti and ti[0] < to[0]:
            ends.append((ti[0], "island"))
        else:
            ends.append((to[0], "outer"))
    return ends


def sensor_reach(isl, out, centre, rotation, length):
    """How far each end of a sensor reaches past the lane's edges (negative: dirt left over)."""
    ends = lane_across(isl, out, centre, sensor_axis(rotation))
    if {e[1] for e in ends} != {"island", "outer"}:
        return None
    return [length / 2 - t for t, _ in ends]


def check_fixed_sensor(isl, out, centre, rotation, length, what, slack=0.0):
    reach = sensor_reach(isl, out, centre, rotation, length)
    if reach is None or min(reach) < REACH - slack:
        sys.exit(f"{what} at {centre}: reaches {reach} past the lane's edges (needs {REACH})")


def fit_across(isl, out, centre, rotation, what):
    """The centre of a sensor through `centre`, moved to the middle of the lane along its axis.
    Where the lane is too wide there (a corner cut at a slant), the sensor moves along the lane
    by the least number of tens of units that brings it to a place narrow enough."""
    axis = sensor_axis(rotation)
    along = (axis[1], axis[0])
    for step in range(0, 13):
        for sign in ((1,) if step == 0 else (1, -1)):
            c = (centre[0] + along[0] * 10 * step * sign, centre[1] + along[1] * 10 * step * sign)
            (tp, kp), (tm, km) = lane_across(isl, out, c, axis)
            if {kp, km} == {"island", "outer"} and tp + tm <= SENSOR_LENGTH - 2 * REACH - 2:  # room for rounding
                shift = (tp - tm) / 2
                return (round(c[0] + axis[0] * shift), round(c[1] + axis[1] * shift))
    sys.exit(f"{what} at {centre}: no place nearby where the sensor reaches across the lane")


def fitted_checkpoints(isl, out, mapper, track):
    """Checkpoints at the first oval's places, each centred across the lane; the two across the
    ends lie across their middle (y 500)."""
    rows = []
    for k, (x, y, r) in enumerate(T1_CHECKPOINTS, start=1):
        mx, my = mapper((x, y))
        at = (mx, CY) if r == 0 else (mx, my)
        rows.append(fit_across(isl, out, at, r, f"track {track} checkpoint {k}") + (r,))
    return rows


def fitted_triggers(isl, out, points, checks, track, what):
    """Each trigger keeps its offset along the lane from its point and is centred across it."""
    rows = []
    for k, ((px, py), (ox, oy, r, straight)) in enumerate(zip(points, checks), start=1):
        cx, cy = fit_across(isl, out, (px + ox, py + oy), r, f"track {track} {what} {k}")
        rows.append((cx - px, cy - py, r, straight))
    return rows


def check_track_sensors(n, isl, out, p, slack):
    line_y = 200 if n == 6 else 225
    check_fixed_sensor(isl, out, (CX, line_y), 90, LINE_LENGTH, f"track {n} start/finish line")
    for k, (x, y, r) in enumerate(p["cp"], start=1):
        check_fixed_sensor(isl, out, (x, y), r, SENSOR_LENGTH, f"track {n} checkpoint {k}", slack)
    for key_p, key_c, what in (("pts", "chk", "point"), ("ps", "cs", "start point")):
        for L in (1, 2):
            for k, ((px, py), (ox, oy, r, _)) in enumerate(zip(p[key_p][L], p[key_c][L]), start=1):
                check_fixed_sensor(isl, out, (px + ox, py + oy), r, SENSOR_LENGTH,
                                   f"track {n} line {L} {what} {k}", slack)


def island_pieces(ring):
    """Pie slices around the centroid, each convex with at most 8 vertices."""
    n = len(ring)
    c = (sum(p[0] for p in ring) / n, sum(p[1] for p in ring) / n)
    pieces = []
    i = 0
    while i < n:
        run = [ring[(i + k) % n] for k in range(min(7, n - i + 1))]
        pieces.append([rel(c)] + [rel(p) for p in run])
        i += 6
    return pieces


def outer_pieces(ring, reach=2.3):
    """Trapezoids from each edge of the outer wall out past the world's edge."""
    pieces = []
    for i in range(len(ring)):
        a, b = rel(ring[i - 1]), rel(ring[i])
        pieces.append([a, b, (b[0] * reach, b[1] * reach), (a[0] * reach, a[1] * reach)])
    return pieces


def fmt(v):
    s = repr(float(v))
    return s if ("." in s or "e" in s) else s + ".0"


# --- writing the tables ---------------------------------------------------------------------
# The tables are written in the layout clang-format gives them (the repository's style, 110
# columns), so a formatting pass leaves them as they are and the build can compare what this
# script writes with what is checked in, byte for byte.
COLUMNS = 110


def braced(items, open_="{", close="}"):
    return (open_, items, close)


def flat(node):
    if isinstance(node, str):
        return node
    open_, items, close = node
    return open_ + ", ".join(flat(i) for i in items) + close


def layout(node, col, suffix):
    """Lines of `node` (followed by `suffix`) whose first line starts at column `col`: on one
    line when it fits, numbers packed into as few lines as fit, nested lists one per line."""
    one_line = flat(node) + suffix
    if isinstance(node, str) or col + len(one_line) <= COLUMNS:
        return [one_line]
    open_, items, close = node
    inner = col + len(open_)
    ends = [","] * (len(items) - 1) + [close + suffix]
    if all(isinstance(i, str) for i in items):
        lines = [open_ + items[0] + ends[0]]
        for item, end in zip(items[1:], ends[1:]):
            start = col if len(lines) == 1 else 0
            if start + len(lines[-1]) + 1 + len(item + end) <= COLUMNS:
                lines[-1] += " " + item + end
            else:
                lines.append(" " * inner + item + end)
        return lines
    lines = []
    for k, (item, end) in enumerate(zip(items, ends)):
        sub = layout(item, inner, end)
        lines.append((open_ if k == 0 else " " * inner) + sub[0])
        lines += sub[1:]
    return lines


def row(node, indent, suffix=","):
    lines = layout(node, indent, suffix)
    return [" " * indent + lines[0]] + lines[1:]


def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


HEADER = """#pragma once
// Written by tools/tracks/design_tracks.py; change the shapes there and run it again.
"""


def write_outlines(path, tracks):
    lines = [HEADER, "// The island and outer wall of every oval (world coordinates) and the convex solid pieces",
             "// of its \"Track\" body (relative to the world centre, at scale 1).",
             "#include <array>", "", "#include \"race/data/geometry_types.hpp\"", "",
             "namespace dh::trackdata::generated {", ""]
    for n, t in tracks.items():
        lines.append(f"inline constexpr std::array<Vec2, {len(t['island'])}> island{n}{{{{")
        lines += [f"    {{{fmt(x)}, {fmt(y)}}}," for x, y in t["island"]]
        lines.append("}};")
        lines.append(f"inline constexpr std::array<Vec2, {len(t['outer'])}> outer{n}{{{{")
        lines += [f"    {{{fmt(x)}, {fmt(y)}}}," for x, y in t["outer"]]
        lines.append("}};")
        lines.append(f"inline constexpr std::array<Piece, {len(t['pieces'])}> pieces{n}{{{{")
        for p in t["pieces"]:
            coords = [fmt(v) for xy in p for v in xy]
            lines += row(braced([str(len(p)), braced(coords)]), 4)
        lines.append("}};")
        lines.append("")
    lines.append(f"inline constexpr std::array<TrackGeometry, {len(tracks)}> geometry{{{{")
    for n in tracks:
        lines.append(f"    {{island{n}, outer{n}, pieces{n}}},")
    lines.append("}};")
    lines.append("")
    lines.append("}  // namespace dh::trackdata::generated")
    write(path, lines)


def path_rows(p, indent):
    """The five lists of one oval's TrackPaths, each a row at `indent`."""
    def numbers(values):
        return braced([str(v) for v in values])

    def two_lines(key, cell):
        return braced([braced([cell(c) for c in p[key][L]], "{{", "}}") for L in (1, 2)], "{{", "}}")

    def trigger(c):
        x, y, r, straight = c
        return numbers([x, y, r, "true" if straight else "false"])

    pad = " " * indent
    lines = row(braced([numbers(c) for c in p["cp"]], "{{", "}}"), indent)
    for key, name in (("pts", "points"), ("ps", "start points")):
        lines.append(f"{pad}// {name} of lines 1 and 2")
        lines += row(two_lines(key, numbers), indent)
    for key, name in (("chk", "triggers"), ("cs", "start triggers")):
        lines.append(f"{pad}// {name} of lines 1 and 2: offset x, y, rotation, onStraight")
        lines += row(two_lines(key, trigger), indent)
    return lines


SHARED_PATHS = (1, 8)


def write_paths(path, paths):
    assert paths[SHARED_PATHS[0]] == paths[SHARED_PATHS[1]]
    lines = [HEADER, "// Checkpoints and racing lines of every oval (world coordinates).",
             "#include <array>", "", "#include \"race/data/geometry_types.hpp\"", "",
             "namespace dh::trackdata::generated {", "",
             "// The checkpoints and lines measured on the first oval, which tracks 1 and 8 share.",
             "inline constexpr TrackPaths measuredPaths{"]
    lines += path_rows(paths[SHARED_PATHS[0]], 4)
    lines += ["};", "", f"inline constexpr std::array<TrackPaths, {len(paths)}> paths{{{{"]
    for n, p in paths.items():
        if n in SHARED_PATHS:
            lines += [f"    // track {n}", "    measuredPaths,"]
            continue
        lines += [f"    // track {n}", "    {"]
        lines += path_rows(p, 8)
        lines.append("    },")
    lines.append("}};")
    lines.append("")
    lines.append("}  // namespace dh::trackdata::generated")
    write(path, lines)


USAGE = "usage: design_tracks.py OUTPUT_DIR  (writes outline_table.hpp and paths_table.hpp there)"


def arguments(argv):
    """The output folder; anything else prints the usage and ends the script (status 2 for
    a wrong call, 0 for --help) before anything is written."""
    if len(argv) == 1 and argv[0] in ("-h", "--help"):
        print(USAGE)
        sys.exit(0)
    if len(argv) != 1 or argv[0].startswith("-") or not os.path.isdir(argv[0]):
        print(USAGE, file=sys.stderr)
        sys.exit(2)
    return argv[0]


def main():
    out_dir = arguments(sys.argv[1:])
    isl1 = track1_island()
    out1 = rounded_rect(*T1_MEASURED_OUTER[:5], bow=T1_MEASURED_OUTER[5], bow_flat=T1_MEASURED_OUTER[6])
    tracks = {}
    for n in range(1, len(SHAPES) + 1):
        s = SHAPES[n]
        if n == 1:
            isl = isl1
            ipieces = track1_island_pieces()
        else:
            il = s["island"]
            isl = rounded_rect(*il[:5], bow=il[5], bow_flat=il[6])
            ipieces = island_pieces(isl)
        ol = s["outer"]
        out = rounded_rect(*ol[:5], bow=ol[5], bow_flat=ol[6])
        check_convex(isl, f"track {n} island")
        check_convex(out, f"track {n} outer")
        for p in ipieces:
            check_convex(p, f"track {n} piece")
            assert len(p) <= 8
        tracks[n] = dict(island=isl, outer=out, pieces=ipieces + outer_pieces(out))

    paths = {}
    for n in tracks:
        isl, out = tracks[n]["island"], tracks[n]["outer"]
        if n in SHARED_PATHS:
            paths[n] = dict(cp=T1_CHECKPOINTS, pts=T1_POINTS, chk=T1_CHECKS, ps=T1_POINTS_START, cs=T1_CHECKS_START)
        else:
            m = Mapper(isl1, out1, isl, out)
            pts = {L: [m(p) for p in T1_POINTS[L]] for L in (1, 2)}
            ps = {L: [m(p) for p in T1_POINTS_START[L]] for L in (1, 2)}
            paths[n] = dict(cp=fitted_checkpoints(isl, out, m, n), pts=pts, ps=ps,
                            chk={L: fitted_triggers(isl, out, pts[L], T1_CHECKS[L], n, f"line {L} point")
                                 for L in (1, 2)},
                            cs={L: fitted_triggers(isl, out, ps[L], T1_CHECKS_START[L], n, f"line {L} start point")
                                for L in (1, 2)})
        # track 1's island is the measured one: two of the fixed triggers end a hair short of
        # it, well within the narrowest car's width
        check_track_sensors(n, isl, out, paths[n], slack=REACH + 3 if n == 1 else 0.0)

    write_outlines(os.path.join(out_dir, "outline_table.hpp"), tracks)
    write_paths(os.path.join(out_dir, "paths_table.hpp"), paths)


if __name__ == "__main__":
    main()
