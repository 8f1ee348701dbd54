#!/usr/bin/env python3
"""Screenshot measurements for scripts/desktop-check.sh (Python 3 standard library only).

Screenshots are read through ImageMagick's `convert` as binary PPM.

  locate SHOT
      Prints "x0 y0 x1 y1" (inclusive) of the test gel picture on screen, found by its four
      pure-colour corner blocks, or "none".
  same SHOT_A SHOT_B x0 y0 x1 y1 [zx0,zy0,zx1,zy1 ...]
      Compares the rectangle of both shots pixel by pixel, leaving out the zones (where the
      program draws its lines and marks). Exit 0 when identical; otherwise prints how many
      pixels differ and where, and exits 1.
  count SHOT x0 y0 x1 y1 R G B
      Prints how many pixels of the rectangle (inclusive) have exactly that colour.
  layout SHOT wx wy ww wh [x0 y0 x1 y1]
      Finds the two white result lists right of the picture (x0..x1, y0..y1) and the white
      comment box under it inside the window (wx, wy, ww, wh). Prints what it found; exit 0
      when all three are there, with positive sizes, wholly inside the window. Without a
      picture, the empty white canvas and the two lists are looked for on the window's
      middle row, and the comment box is not.
"""
import subprocess
import sys

# The corner blocks of the generated gel: colours the program never draws with.
TOP_LEFT = (255, 0, 255)
TOP_RIGHT = (0, 255, 255)
BOTTOM_LEFT = (255, 255, 0)
BOTTOM_RIGHT = (255, 128, 0)
WHITE = (255, 255, 255)


class Shot:
    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                              stdout=subprocess.PIPE).stdout
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        assert fields[0] == b"P6" and fields[3] == b"255", "unexpected PPM header"
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def row(self, y, x0=0, x1=None):
        x1 = self.width - 1 if x1 is None else x1
        start = (y * self.width + x0) * 3
        return self.pixels[start:start + (x1 - x0 + 1) * 3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def bbox(self, colour):
        """Bounding box of the pixels of exactly this colour, or None."""
        pattern = bytes(colour)
        xs, ys = [], []
        for y in range(self.height):
            row = self.row(y)
            i = row.find(pattern)
            while i != -1:
                if i % 3 == 0:
                    xs.append(i // 3)
                    ys.append(y)
                    last = row.rfind(pattern)
                    while last % 3:
                        last = row.rfind(pattern, 0, last + 2)
                    xs.append(last // 3)
                    break
                i = row.find(pattern, i + 1)
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def locate(shot):
    boxes = [shot.bbox(c) for c in (TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT)]
    if None in boxes:
        return None
    tl, tr, bl, br = boxes
    x0, y0, x1, y1 = tl[0], tl[1], br[2], br[3]
    # The four corners must agree on one rectangle.
    if (tr[2], tr[1], bl[0], bl[3]) != (x1, y0, x0, y1):
        return None
    return x0, y0, x1, y1


def cmd_locate(args):
    found = locate(Shot(args[0]))
    print("none" if found is None else "%d %d %d %d" % found)
    return 0 if found else 1


# The real gel's ladder from the top, the 517 and 500 bp bands as one (508.5).
REAL_GEL_SIZES = [10002, 8001, 6001, 5001, 4001, 3001, 2017, 1517, 1200, 1000, 508.5, 400, 300, 200, 100]


def cmd_detected(args):
    """A data file after Detect: the marker and sample counts expected, and the inner bands of
    the first two sample lanes (or the first, when only one) within 8 % of their sizes on
    average."""
    path, markers, samples = args[0], int(args[1]), int(args[2])
    lines = [line.strip('"') for line in open(path, "rb").read().decode("cp932").split("\r\n")]
    masses = lines[1:lines.index("1----------")]
    marker_masses = lines[lines.index("4----------") + 1:lines.index("5----------")]
    if len(marker_masses) != markers or len(masses) != samples:
        print("%d markers and %d samples, %d and %d expected" % (len(marker_masses), len(masses), markers, samples))
        return 1
    if samples:
        errors = [abs(float(masses[i].split()[0]) / REAL_GEL_SIZES[i % 15] - 1)
                  for i in range(min(samples, 30)) if i % 15 not in (0, 14)]
        mean = sum(errors) / len(errors)
        if mean >= 0.08:
            print("the sample lanes are %.1f %% off on average" % (mean * 100))
            return 1
    return 0


# The PCR gel's ladder as the data file lists it from the top, and lane 1's and lane 10's band
# centres (picture rows) of the 17 bands seen.
PCR_SIZES = [15000, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500, 1000, 850, 650, 500, 400, 300, 200]
PCR_CENTRES = [[249.0, 256.2, 263.1, 267.1, 272.7, 279.5, 288.1, 299.9, 318.6, 332.7, 352.4, 360.4, 371.3, 381.6,
                389.7, 397.9, 412.1],
               [252.6, 260.0, 266.9, 271.0, 276.8, 283.5, 292.4, 304.0, 322.1, 335.0, 352.3, 359.4, 369.2, 378.9,
                386.3, 394.0, 407.5]]


def data_file(path):
    """The items of a data file: its lists by number, and the items after the comment."""
    items = [line[1:-1] if line.startswith('"') else line
             for line in open(path, "rb").read().decode("cp932").split("\r\n") if line]
    lists, at = {}, 1
    for number in (1, 2, 3, 4, 5, 10, 11, 6, 7, 8, 9):
        end = items.index("%d----------" % number, at)
        lists[number] = items[at:end]
        at = end + 1
    return lists, items[at + 3:]


def cmd_pcrdetected(args):
    """The PCR gel after Detect: both ladders' 17 sizes at their bands, and no sample on the
    wells, the gel's bottom edge or the label. args: file, then the picture's left, top, right
    and bottom on the screen (the canvas at 100 %, its pixels the canvas's)."""
    path, left, top, right, bottom = args[0], int(args[1]), int(args[2]), int(args[3]), int(args[4])
    across, down = 640.0 / (right - left + 1), 480.0 / (bottom - top + 1)
    picture_x = lambda v: (float(v) + 0.5) * across - 0.5
    picture = lambda v: (float(v) + 0.5) * down - 0.5
    lists, _ = data_file(path)
    sizes = [float(m) for m in lists[5]]
    if sizes != PCR_SIZES * 2:
        print("ladder sizes %s" % lists[5])
        return 1
    for i, y in enumerate(lists[6]):
        centre = PCR_CENTRES[i // 17][i % 17]
        if abs(picture(y) - centre) > (4.0 if i % 17 in (13, 16) else 2.0):
            print("marker %s at row %.1f, its band at %.1f" % (lists[5][i], picture(y), centre))
            return 1
    if len(lists[2]) < 17:
        print("%d samples" % len(lists[2]))
        return 1
    for x, y in zip(lists[2], lists[3]):
        px, py = picture_x(x), picture(y)
        if py < 192 or py > 442 or (px > 560 and py > 420):
            print("a sample at picture (%.0f, %.0f): on a well, the edge or the label" % (px, py))
            return 1
    return 0


def cmd_lanes(args):
    """A data file's lanes: "none" for the lanes as found (no lanes item), else how many, with
    one drawn over picture columns 470-530 and none over lane 1 (columns 341-436).
    args: file, count or none, the picture's width, the painted canvas's width."""
    _, extra = data_file(args[0])
    lanes = [item[len("mobirun-lanes="):] for item in extra if item.startswith("mobirun-lanes=")]
    if args[1] == "none":
        if lanes:
            print("lanes kept: %s" % lanes[0])
            return 1
        return 0
    if not lanes:
        print("no lanes item")
        return 1
    per_canvas = float(args[2]) / float(args[3])
    edges = [[(float(v) + 0.5) * per_canvas - 0.5 for v in lane.split(":")] for lane in lanes[0].split(";")]
    if len(edges) != int(args[1]):
        print("%d lanes: %s" % (len(edges), lanes[0]))
        return 1
    if not any(abs(x0 - 470) < 6 and abs(x1 - 530) < 6 for x0, x1 in edges):
        print("no lane drawn over 470-530: %s" % edges)
        return 1
    if any(x0 < 388 < x1 for x0, x1 in edges):
        print("lane 1 still there: %s" % edges)
        return 1
    return 0


def cmd_same(args):
    a, b = Shot(args[0]), Shot(args[1])
    x0, y0, x1, y1 = map(int, args[2:6])
    zones = [tuple(map(int, z.split(","))) for z in args[6:]]
    if (a.width, a.height) != (b.width, b.height):
        print("screens differ in size")
        return 1
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(x1, a.width - 1), min(y1, a.height - 1)
    count, box = 0, None
    for y in range(y0, y1 + 1):
        ra, rb = a.row(y, x0, x1), b.row(y, x0, x1)
        if ra == rb:
            continue
        for i in range(0, len(ra), 3):
            if ra[i:i + 3] == rb[i:i + 3]:
                continue
            x = x0 + i // 3
            if any(zx0 <= x <= zx1 and zy0 <= y <= zy1 for zx0, zy0, zx1, zy1 in zones):
                continue
            count += 1
            box = (x, y, x, y) if box is None else (
                min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    if count:
        print("%d pixels differ within %d,%d-%d,%d" % ((count,) + box))
        return 1
    return 0


def cmd_count(args):
    shot = Shot(args[0])
    x0, y0, x1, y1 = map(int, args[1:5])
    colour = bytes(map(int, args[5:8]))
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(x1, shot.width - 1), min(y1, shot.height - 1)
    row_pixels = (shot.row(y, x0, x1) for y in range(y0, y1 + 1))
    print(sum(1 for row in row_pixels for i in range(0, len(row), 3) if row[i:i + 3] == colour))
    return 0


def white_run(shot, x, y, dx, dy):
    """The last white pixel going from (x, y) by (dx, dy) while the pixels stay white."""
    while 0 <= x + dx < shot.width and 0 <= y + dy < shot.height and \
            shot.at(x + dx, y + dy) == WHITE:
        x, y = x + dx, y + dy
    return x, y


def white_boxes_on_row(shot, y, x0, x1, shortest=8):
    """Runs of white pixels at least `shortest` long on row y between x0 and x1."""
    runs, start = [], None
    for x in range(x0, x1 + 2):
        white = x <= x1 and shot.at(x, y) == WHITE
        if white and start is None:
            start = x
        elif not white and start is not None:
            if x - start >= shortest:
                runs.append((start, x - 1))
            start = None
    return runs


def cmd_layout(args):
    shot = Shot(args[0])
    wx, wy, ww, wh = map(int, args[1:5])
    right, bottom = wx + ww - 1, wy + wh - 1
    problems, found = [], []
    if len(args) < 9:
        mid = wy + wh // 2
        runs = white_boxes_on_row(shot, mid, max(wx, 0), min(right, shot.width - 1))
        if len(runs) != 3:
            print("%d white boxes across the window's middle (canvas, Marker, Sample expected)"
                  % len(runs))
            return 1
        x1 = runs[0][1]
        runs = runs[1:]
    else:
        x0, y0, x1, y1 = map(int, args[5:9])
        mid = (y0 + y1) // 2
        runs = white_boxes_on_row(shot, mid, x1 + 3, min(right, shot.width - 1))
    if len(runs) != 2:
        problems.append("%d white list boxes right of the canvas (2 expected)" % len(runs))
    for name, (left, last) in zip(("Marker", "Sample"), runs):
        cx = (left + last) // 2
        top, low = white_run(shot, cx, mid, 0, -1)[1], white_run(shot, cx, mid, 0, 1)[1]
        found.append("%s list %d,%d %dx%d" % (name, left, top, last - left + 1, low - top + 1))
        if last >= right - 1 or low >= bottom - 1 or left <= x1:
            problems.append("%s list is not wholly inside the window" % name)
    if len(args) < 9:
        print("; ".join(problems + found))
        return 1 if problems else 0
    # The comment box: white under the canvas, above the window's bottom edge.
    cx = x0 + 20
    y = y1 + 3
    while y <= min(bottom, shot.height - 1) and shot.at(cx, y) != WHITE:
        y += 1
    if y > min(bottom, shot.height - 1):
        problems.append("no comment box under the canvas")
    else:
        low = white_run(shot, cx, y, 0, 1)[1]
        cy = (y + low) // 2
        first, last = white_run(shot, cx, cy, -1, 0)[0], white_run(shot, cx, cy, 1, 0)[0]
        found.append("comment box %d,%d %dx%d" % (first, y, last - first + 1, low - y + 1))
        if low >= bottom - 1 or last >= right - 1 or low - y < 8:
            problems.append("comment box is not wholly inside the window")
    print("; ".join(problems + found))
    return 1 if problems else 0


if __name__ == "__main__":
    commands = {"locate": cmd_locate, "same": cmd_same, "count": cmd_count, "layout": cmd_layout,
                "detected": cmd_detected,
                "pcrdetected": cmd_pcrdetected, "lanes": cmd_lanes}
    sys.exit(commands[sys.argv[1]](sys.argv[2:]))
