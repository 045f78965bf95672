#!/usr/bin/python3
"""Measures printed patterns: reads the jobs bench/print-table.sh printed, rasterises each
printed sheet at 600 dpi and prints one Markdown row per job.

Each line of the job list holds, between tabs: the queue, its margin in points, the
command as the guide gives it, the pattern's file and the printed sheet. From the raster it
measures the cross line, the centre line and the width across the arms between line
centres, and where the cross line's left end stands on the sheet; from those and the pattern's own line work it works
out where the page was placed and how much line falls outside the printable area (the sheet
less the queue's margin), as a real printer with that margin would leave it white.
"""

import math
import re
import subprocess
import sys
import tempfile
import zlib

DPI = 600
PX = 72 / DPI  # points per pixel
MM = 25.4 / 72  # millimetres per point
# The guide's check: the width across the arms and the centre line each within this many
# millimetres of its table figure, read on a millimetre ruler to the half millimetre.
TOLERANCE_1_INCH = 0.5
TOLERANCE = 1.0
READING_STEP = 0.5


def content(path):
    """The pattern's page content: its stroke width and its straight segments, in points."""
    data = open(path, "rb").read()
    start = re.search(rb"stream\r?\n", data).end()
    text = zlib.decompressobj().decompress(data[start:]).decode("latin-1")
    width = float(re.search(r"([0-9.]+) w\b", text).group(1))
    segments, last = [], None
    for line in text.splitlines():
        words = line.split()
        if len(words) == 3 and words[2] in ("m", "l"):
            point = (float(words[0]), float(words[1]))
            if words[2] == "l":
                segments.append((last, point))
            last = point
    return width, segments


def longest(segments, horizontal):
    axis = 1 if horizontal else 0
    straight = [s for s in segments if s[0][axis] == s[1][axis]]
    return max(straight, key=lambda s: abs(s[1][1 - axis] - s[0][1 - axis]))


def arm_corners(segments):
    """The outer corners of the two arms, where the hood's side edges turn into the arm
    ends: the leftmost and rightmost points of the line work's top fifth."""
    points = [p for s in segments for p in s]
    low, high = min(y for _, y in points), max(y for _, y in points)
    upper = [p for p in points if p[1] > low + 0.8 * (high - low)]
    return min(upper), max(upper)


def fork_half_angle(segments, top):
    """The angle between the vertical and the arm lines that meet at the fork."""
    for a, b in segments:
        other = b if a == top else a if b == top else None
        if other and other[0] != top[0]:
            return math.atan2(abs(other[0] - top[0]), abs(other[1] - top[1]))
    raise SystemExit("no arm meets the centre line's top")


def raster(pdf, folder):
    base = f"{folder}/sheet"
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-aa", "no", "-aaVector", "no",
                    "-singlefile", pdf, base], check=True)
    data = open(base + ".pgm", "rb").read()
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    pixels = data[match.end():].translate(bytes(1 if v < 128 else 0 for v in range(256)))
    return width, height, pixels


def runs(line):
    return [(m.start(), m.end() - m.start()) for m in re.finditer(b"\x01+", line)]


def measure(pattern, sheet, margin, folder):
    stroke, segments = content(pattern)
    cross = longest(segments, True)
    centre = longest(segments, False)
    (cx0, cy), (cx1, _) = sorted(cross)
    bottom, top = sorted(centre, key=lambda p: p[1])
    theta = fork_half_angle(segments, top)
    width, height, pixels = raster(sheet, folder)

    # The cross line: the longest dark run in any row; the middle of the rows that carry it.
    best = (0, 0, 0)  # length, row, start
    for y in range(height):
        for start, length in runs(pixels[y * width:(y + 1) * width]):
            if length > best[0]:
                best = (length, y, start)
    length, row, start = best
    band = [y for y in range(row - 40, row + 41)
            if 0 <= y < height and any(abs(s - start) < 20 and n > 0.9 * length
                                       for s, n in runs(pixels[y * width:(y + 1) * width]))]
    across = max(band) - min(band) + 1  # how many pixels a horizontal line covers
    row = (min(band) + max(band)) // 2

    # The centre line: the longest dark run in the columns about the cross line's middle,
    # read in the middle of the columns that carry it.
    middle = start + length // 2
    columns = {x: max(runs(pixels[x::width]), key=lambda r: r[1])
               for x in range(middle - 60, middle + 61)}
    longest_run = max(n for _, n in columns.values())
    carrying = [x for x, (_, n) in columns.items() if n > 0.9 * longest_run]
    upright = max(carrying) - min(carrying) + 1  # how many pixels an upright line covers
    axis = (min(carrying) + max(carrying)) // 2
    top_row, run_length = columns[axis]
    # Its foot is the middle of the opening's top line, which runs across it there.
    foot = top_row + run_length - across / 2
    # Its head is the fork, where the middles of the two arm lines meet: above it the
    # arms stand apart by 2·h·tan θ at a height h.
    heads = []
    for y in range(top_row - 3 * across - 30, top_row - 3 * across):
        line = runs(pixels[y * width:(y + 1) * width])
        left = [s + n / 2 for s, n in line if s + n / 2 < axis and axis - (s + n / 2) < 200]
        right = [s + n / 2 for s, n in line if s + n / 2 > axis and (s + n / 2) - axis < 200]
        if left and right:
            heads.append(y + 0.5 + (min(right) - max(left)) / (2 * math.tan(theta)))
    head = sorted(heads)[len(heads) // 2]
    centre_mm = (foot - head) * PX * MM

    # The side pieces cross the cross line's ends nearly upright.
    cross_mm = (length - upright) * PX * MM
    left_x = (start + upright / 2) * PX
    line_y = (height - (row + 0.5)) * PX

    scale_x = cross_mm / ((cx1 - cx0) * MM)
    scale_y = centre_mm / ((top[1] - bottom[1]) * MM)
    dx, dy = left_x - scale_x * cx0, line_y - scale_y * cy

    # Across the arms: the outermost ink within 3 mm of where each corner should stand,
    # less half a line on each side.
    corners = arm_corners(segments)
    reach = round(3 / MM / PX)
    edges = []
    for (px, py), outward in zip(corners, (-1, 1)):
        x = round((dx + scale_x * px) / PX)
        y = round(height - (dy + scale_y * py) / PX)
        ink = [i for r in range(max(0, y - reach), min(height, y + reach))
               for i in range(max(0, x - reach), min(width, x + reach)) if pixels[r * width + i]]
        if not ink:
            raise SystemExit(f"no ink near an arm's corner in {sheet}")
        edges.append(max(ink) if outward > 0 else min(ink))
    arms_mm = (edges[1] - edges[0] + 1 - across) * PX * MM
    sheet_w, sheet_h = width * PX, height * PX
    lost = lost_line(segments, lambda p: (dx + scale_x * p[0], dy + scale_y * p[1]),
                     margin, sheet_w - margin, margin, sheet_h - margin)
    return {
        "sheet": paper(sheet_w, sheet_h),
        "cross": cross_mm, "centre": centre_mm, "arms": arms_mm,
        "cross_listed": round((cx1 - cx0) * MM, 1), "centre_listed": round((top[1] - bottom[1]) * MM, 1),
        "arms_listed": round(math.dist(*corners) * MM, 1),
        "scale": (scale_x + scale_y) / 2,
        "offset": (dx * MM, dy * MM),
        "stroke": across * PX * MM, "stroke_listed": stroke * MM,
        "lost": lost,
    }


def paper(w, h):
    for name, (pw, ph) in {"Letter": (612, 792), "A4": (595, 842), "Legal": (612, 1008)}.items():
        if abs(w - pw) < 2 and abs(h - ph) < 2:
            return name
    return f"{w * MM:.0f} × {h * MM:.0f} mm"


def lost_line(segments, place, left, right, bottom, top):
    """Millimetres of line outside the rectangle, by the side of the sheet they pass."""
    lost = {}
    for a, b in segments:
        (ax, ay), (bx, by) = place(a), place(b)
        dx, dy = bx - ax, by - ay
        t0, t1 = 0.0, 1.0
        for p, q in ((-dx, ax - left), (dx, right - ax), (-dy, ay - bottom), (dy, top - ay)):
            if p == 0:
                if q < 0:
                    t0, t1 = 1.0, 0.0
                continue
            r = q / p
            if p < 0:
                t0 = max(t0, r)
            else:
                t1 = min(t1, r)
        pieces = [(0.0, 1.0)] if t0 >= t1 else [(0.0, t0), (t1, 1.0)]
        for u, v in pieces:
            if v - u <= 0:
                continue
            mx, my = ax + dx * (u + v) / 2, ay + dy * (u + v) / 2
            side = max((left - mx, "left"), (mx - right, "right"), (bottom - my, "bottom"), (my - top, "top"))[1]
            lost[side] = lost.get(side, 0) + math.hypot(dx, dy) * (v - u) * MM
    return {side: mm for side, mm in lost.items() if mm >= 0.5}


def verdict(m, one_inch):
    """The guide's check, as a reader with a millimetre ruler would make it: each length read
    to the nearest half millimetre, and how many reading steps a flagged one lies beyond
    its tolerance."""
    tolerance = TOLERANCE_1_INCH if one_inch else TOLERANCE
    misses = []
    for key, words in (("arms", "across the arms"), ("centre", "centre line")):
        read = round(m[key] / READING_STEP) * READING_STEP
        off = read - m[key + "_listed"]
        if abs(off) > tolerance + 1e-9:
            steps = (abs(off) - tolerance) / READING_STEP
            misses.append(f"{words} reads {read:.1f}, {off:+.1f} mm ({steps:.1f} steps over)")
    if not misses:
        return "true size" if abs(m["scale"] - 1) < 0.005 else f"passes the check at {m['scale']:.1%}"
    return "flagged: " + "; ".join(misses)


def main():
    rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
    print("| Queue (paper, margin) | Command | Pattern | Sheet | Across the arms, mm (table) "
          "| Centre line, mm (table) | Cross line, mm | Scale | Page origin on the sheet, mm "
          "| Line outside the printable area, mm | Line width, mm | The guide's check |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for queue, margin, command, pattern, sheet in rows:
        name = pattern.rsplit("/", 1)[-1]
        with tempfile.TemporaryDirectory() as folder:
            m = measure(pattern, sheet, float(margin), folder)
        lost = ", ".join(f"{side} {mm:.0f}" for side, mm in sorted(m["lost"].items())) or "none"
        print(f"| {queue} | `{command}` | {name} | {m['sheet']} | {m['arms']:.2f} ({m['arms_listed']:.1f}) "
              f"| {m['centre']:.2f} ({m['centre_listed']:.1f}) | {m['cross']:.2f} | {m['scale']:.2%} "
              f"| {m['offset'][0]:+.1f}, {m['offset'][1]:+.1f} | {lost} "
              f"| {m['stroke']:.2f} ({m['stroke_listed']:.2f}) | {verdict(m, '_1-Inch' in name)} |")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
