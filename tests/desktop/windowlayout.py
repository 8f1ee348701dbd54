"""Whether the main window's lists and comment box are laid out whole inside it.

Whether the main window's Marker and Sample lists and its comment box are laid out whole
inside the window, measured on a screenshot by their white fields."""
from screen import WHITE


def white_run(shot, x, y, dx, dy):
    """The last white pixel going from (x, y) by (dx, dy) while the pixels stay white."""
    while 0 <= x + dx < shot.width and 0 <= y + dy < shot.height and shot.at(x + dx, y + dy) == WHITE:
        x, y = x + dx, y + dy
    return x, y


def white_runs_on_row(shot, y, x0, x1, shortest=8):
    """Runs of white pixels at least `shortest` long on row y between x0 and x1."""
    white = (shot.pixels[y, x0:x1 + 1] == 255).all(axis=1)
    runs, start = [], None
    for offset, is_white in enumerate(list(white) + [False]):
        if is_white and start is None:
            start = offset
        elif not is_white and start is not None:
            if offset - start >= shortest:
                runs.append((x0 + start, x0 + offset - 1))
            start = None
    return runs


def check(shot, window, picture=None):
    """(problems, found): what is wrong with the layout, and what was found where. `window` is
    the window's client area, `picture` the checks' picture on the canvas; without a picture,
    the empty white canvas and the two lists are looked for on the window's middle row, and the
    comment box is not."""
    right, bottom = window.x1, window.y1
    problems, found = [], []
    if picture is None:
        middle = window.y0 + window.height // 2
        runs = white_runs_on_row(shot, middle, max(window.x0, 0), min(right, shot.width - 1))
        if len(runs) != 3:
            return ["%d white boxes across the window's middle (canvas, Marker, Sample expected)" % len(runs)], []
        canvas_right = runs[0][1]
        runs = runs[1:]
    else:
        canvas_right = picture.x1
        middle = (picture.y0 + picture.y1) // 2
        runs = white_runs_on_row(shot, middle, picture.x1 + 3, min(right, shot.width - 1))
    if len(runs) != 2:
        problems.append("%d white list boxes right of the canvas (2 expected)" % len(runs))
    for name, (left, last) in zip(("Marker", "Sample"), runs):
        centre = (left + last) // 2
        top, low = white_run(shot, centre, middle, 0, -1)[1], white_run(shot, centre, middle, 0, 1)[1]
        found.append("%s list %d,%d %dx%d" % (name, left, top, last - left + 1, low - top + 1))
        if last >= right - 1 or low >= bottom - 1 or left <= canvas_right:
            problems.append("%s list is not wholly inside the window" % name)
    if picture is None:
        return problems, found
    # The comment box: white under the canvas, above the window's bottom edge.
    x, y = picture.x0 + 20, picture.y1 + 3
    lowest = min(bottom, shot.height - 1)
    while y <= lowest and shot.at(x, y) != WHITE:
        y += 1
    if y > lowest:
        problems.append("no comment box under the canvas")
    else:
        low = white_run(shot, x, y, 0, 1)[1]
        middle = (y + low) // 2
        first, last = white_run(shot, x, middle, -1, 0)[0], white_run(shot, x, middle, 1, 0)[0]
        found.append("comment box %d,%d %dx%d" % (first, y, last - first + 1, low - y + 1))
        if low >= bottom - 1 or last >= right - 1 or low - y < 8:
            problems.append("comment box is not wholly inside the window")
    return problems, found
