"""Reads back the data files the checks saved, and judges the real gels measured with Detect.

What the checks read back from the data files the program saved: the masses, markers and
lanes, and the verdicts on the real gels measured with Detect."""

# The real gel's ladder from the top, the 517 and 500 bp bands as one (508.5).
REAL_GEL_SIZES = [10002, 8001, 6001, 5001, 4001, 3001, 2017, 1517, 1200, 1000, 508.5, 400, 300, 200, 100]

# The PCR gel's ladder as the data file lists it from the top, and lane 1's and lane 10's band
# centres (picture rows) of the 17 bands seen.
PCR_SIZES = [15000, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500, 1000, 850, 650, 500, 400, 300, 200]
PCR_CENTRES = [[249.0, 256.2, 263.1, 267.1, 272.7, 279.5, 288.1, 299.9, 318.6, 332.7, 352.4, 360.4, 371.3, 381.6,
                389.7, 397.9, 412.1],
               [252.6, 260.0, 266.9, 271.0, 276.8, 283.5, 292.4, 304.0, 322.1, 335.0, 352.3, 359.4, 369.2, 378.9,
                386.3, 394.0, 407.5]]


def read(path):
    """The items of a data file: its lists by number, and the items after the comment."""
    items = [line[1:-1] if line.startswith('"') else line
             for line in path.read_bytes().decode("cp932").split("\r\n") if line]
    lists, at = {}, 1
    for number in (1, 2, 3, 4, 5, 10, 11, 6, 7, 8, 9):
        end = items.index("%d----------" % number, at)
        lists[number] = items[at:end]
        at = end + 1
    return lists, items[at + 3:]


def detected(path, markers, samples):
    """A data file after Detect on the real gel: the marker and sample counts expected, and the
    inner bands of the first two sample lanes (or the first, when only one) within 8 % of their
    sizes on average. None when right, else what is wrong."""
    lines = [line.strip('"') for line in path.read_bytes().decode("cp932").split("\r\n")]
    masses = lines[1:lines.index("1----------")]
    marker_masses = lines[lines.index("4----------") + 1:lines.index("5----------")]
    if len(marker_masses) != markers or len(masses) != samples:
        return "%d markers and %d samples, %d and %d expected" % (len(marker_masses), len(masses), markers, samples)
    if samples:
        errors = [abs(float(masses[i].split()[0]) / REAL_GEL_SIZES[i % 15] - 1)
                  for i in range(min(samples, 30)) if i % 15 not in (0, 14)]
        mean = sum(errors) / len(errors)
        if mean >= 0.08:
            return "the sample lanes are %.1f %% off on average" % (mean * 100)
    return None


def pcr_detected(path, rect):
    """The PCR gel after Detect: both ladders' 17 sizes at their bands, and no sample on the
    wells, the gel's bottom edge or the label. `rect` is the picture on the screen (the canvas
    at 100 %, its pixels the canvas's)."""
    across, down = 640.0 / rect.width, 480.0 / rect.height
    picture_x = lambda v: (float(v) + 0.5) * across - 0.5
    picture_y = lambda v: (float(v) + 0.5) * down - 0.5
    lists, _ = read(path)
    if [float(m) for m in lists[5]] != PCR_SIZES * 2:
        return "ladder sizes %s" % lists[5]
    for i, y in enumerate(lists[6]):
        centre = PCR_CENTRES[i // 17][i % 17]
        if abs(picture_y(y) - centre) > (4.0 if i % 17 in (13, 16) else 2.0):
            return "marker %s at row %.1f, its band at %.1f" % (lists[5][i], picture_y(y), centre)
    if len(lists[2]) < 17:
        return "%d samples" % len(lists[2])
    for x, y in zip(lists[2], lists[3]):
        px, py = picture_x(x), picture_y(y)
        if py < 192 or py > 442 or (px > 560 and py > 420):
            return "a sample at picture (%.0f, %.0f): on a well, the edge or the label" % (px, py)
    return None


def lanes(path):
    """The lanes item of a data file ("x0:x1;x0:x1..." in canvas pixels), or None for the lanes
    as found."""
    _, extra = read(path)
    found = [item[len("mobirun-lanes="):] for item in extra if item.startswith("mobirun-lanes=")]
    return found[0] if found else None


def lanes_edited(path, count, picture_width, canvas_width):
    """The user's lanes: `count` of them, one drawn over picture columns 470-530 and none over
    lane 1 (columns 341-436). None when right, else what is wrong."""
    item = lanes(path)
    if item is None:
        return "no lanes item"
    per_canvas = float(picture_width) / float(canvas_width)
    edges = [[(float(v) + 0.5) * per_canvas - 0.5 for v in lane.split(":")] for lane in item.split(";")]
    if len(edges) != count:
        return "%d lanes: %s" % (len(edges), item)
    if not any(abs(x0 - 470) < 6 and abs(x1 - 530) < 6 for x0, x1 in edges):
        return "no lane drawn over 470-530: %s" % edges
    if any(x0 < 388 < x1 for x0, x1 in edges):
        return "lane 1 still there: %s" % edges
    return None


def same_data(a, b):
    """Whether two data files hold the same measurement: they may differ in their first item
    only, the picture copy's path after the file's name."""
    return a.read_bytes().split(b"\r\n")[1:] == b.read_bytes().split(b"\r\n")[1:]
