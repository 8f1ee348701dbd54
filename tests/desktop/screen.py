"""Screenshots of the X screen and what the checks measure on them.

Screenshots of the X screen and what the checks measure on them: the picture's place, pixel
differences, colour counts and the main window's layout."""
import time
from typing import NamedTuple, Optional

import numpy
from PIL import Image
from Xlib import X

# The corner blocks of the checks' pictures: colours the program never draws with.
TOP_LEFT = (255, 0, 255)
TOP_RIGHT = (0, 255, 255)
BOTTOM_LEFT = (255, 255, 0)
BOTTOM_RIGHT = (255, 128, 0)
WHITE = (255, 255, 255)


class Rect(NamedTuple):
    """A rectangle of screen pixels, both corners inclusive."""
    x0: int
    y0: int
    x1: int
    y1: int

    @property
    def width(self):
        return self.x1 - self.x0 + 1

    @property
    def height(self):
        return self.y1 - self.y0 + 1

    def grown(self, by):
        return Rect(self.x0 - by, self.y0 - by, self.x1 + by, self.y1 + by)

    def describe(self):
        return "%dx%d at %d,%d" % (self.width, self.height, self.x0, self.y0)


class Shot:
    """One screenshot as rows of RGB pixels."""

    def __init__(self, pixels):
        self.pixels = pixels
        self.height, self.width = pixels.shape[:2]

    def at(self, x, y):
        return tuple(int(v) for v in self.pixels[y, x])

    def clipped(self, rect):
        return Rect(max(rect.x0, 0), max(rect.y0, 0), min(rect.x1, self.width - 1), min(rect.y1, self.height - 1))

    def part(self, rect):
        rect = self.clipped(rect)
        return self.pixels[rect.y0:rect.y1 + 1, rect.x0:rect.x1 + 1]

    def save(self, path):
        Image.fromarray(self.pixels).save(path)


def capture(connection):
    """The whole screen as it is now (the pointer is not in it)."""
    screen = connection.screen()
    width, height = screen.width_in_pixels, screen.height_in_pixels
    image = screen.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    # 32-bit pixels, blue first on this little-endian server.
    pixels = numpy.frombuffer(image.data, numpy.uint8).reshape(height, width, 4)[:, :, 2::-1]
    return Shot(numpy.ascontiguousarray(pixels))


def settled(connection, region=None, quiet=0.4, seconds=15.0, what="the screen"):
    """A screenshot once `region` (the whole screen when None) has stayed the same for `quiet`
    seconds; the program has then painted what it was doing."""
    deadline = time.monotonic() + seconds
    shot = capture(connection)
    since = time.monotonic()
    while True:
        time.sleep(0.05)
        now = capture(connection)
        area = region if region is not None else Rect(0, 0, shot.width - 1, shot.height - 1)
        if not numpy.array_equal(shot.part(area), now.part(area)):
            since = time.monotonic()
        shot = now
        if time.monotonic() - since >= quiet:
            return shot
        if time.monotonic() >= deadline:
            raise AssertionError("%s did not settle within %g s" % (what, seconds))


def wait_for_shot(connection, condition, what, seconds=15.0):
    """Polls screenshots until condition(shot) holds; returns that shot, or fails naming `what`."""
    deadline = time.monotonic() + seconds
    while True:
        shot = capture(connection)
        if condition(shot):
            return shot
        if time.monotonic() >= deadline:
            raise AssertionError("waited %g s for %s" % (seconds, what))
        time.sleep(0.05)


def bounding_box(shot, colour, region=None):
    """The box of the pixels of exactly this colour, or None."""
    area = shot.clipped(region) if region is not None else Rect(0, 0, shot.width - 1, shot.height - 1)
    mask = numpy.all(shot.part(area) == numpy.array(colour, numpy.uint8), axis=2)
    rows, columns = numpy.nonzero(mask.any(axis=1))[0], numpy.nonzero(mask.any(axis=0))[0]
    if rows.size == 0:
        return None
    return Rect(area.x0 + int(columns[0]), area.y0 + int(rows[0]), area.x0 + int(columns[-1]),
                area.y0 + int(rows[-1]))


def locate(shot) -> Optional[Rect]:
    """The checks' picture on the screen, found by its four corner blocks, or None."""
    boxes = [bounding_box(shot, colour) for colour in (TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT)]
    if None in boxes:
        return None
    top_left, top_right, bottom_left, bottom_right = boxes
    found = Rect(top_left.x0, top_left.y0, bottom_right.x1, bottom_right.y1)
    # The four corners must agree on one rectangle.
    if (top_right.x1, top_right.y0, bottom_left.x0, bottom_left.y1) != (found.x1, found.y0, found.x0, found.y1):
        return None
    return found


def differences(a, b, rect, zones=()):
    """Compares the rectangle of both shots pixel by pixel, leaving out the zones (where the
    program draws its lines and marks). None when identical, else what differs and where."""
    if (a.width, a.height) != (b.width, b.height):
        return "screens differ in size"
    rect = a.clipped(rect)
    changed = numpy.any(a.part(rect) != b.part(rect), axis=2)
    for zone in zones:
        x0, y0 = max(zone.x0, rect.x0) - rect.x0, max(zone.y0, rect.y0) - rect.y0
        x1, y1 = min(zone.x1, rect.x1) - rect.x0, min(zone.y1, rect.y1) - rect.y0
        if x0 <= x1 and y0 <= y1:
            changed[y0:y1 + 1, x0:x1 + 1] = False
    count = int(changed.sum())
    if count == 0:
        return None
    rows, columns = numpy.nonzero(changed.any(axis=1))[0], numpy.nonzero(changed.any(axis=0))[0]
    return "%d pixels differ within %d,%d-%d,%d" % (
        count, rect.x0 + columns[0], rect.y0 + rows[0], rect.x0 + columns[-1], rect.y0 + rows[-1])


def count_colour(shot, rect, colour):
    """How many pixels of the rectangle have exactly that colour."""
    return int(numpy.all(shot.part(rect) == numpy.array(colour, numpy.uint8), axis=2).sum())


def has_colour(shot, rect, colour):
    return count_colour(shot, rect, colour) > 0
