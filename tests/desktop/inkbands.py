"""Bands of rows and clusters of columns with ink (text, frames, icons) on a plain background.

What a plain part of a screenshot (a menu, a message box, the menu bar) holds: the pixels that
stand out from its background (ink), the bands of rows with ink from top to bottom, and the
clusters of columns with ink along a band, each as a rectangle of screen pixels."""
from collections import Counter

import numpy

from screen import Rect

# How far (in any colour channel) a pixel must be from the background to be ink: the grey text
# of a disabled menu item and a separator's line are; the shades of a plain background are not.
INK = 24


def background(pixels):
    """The most frequent colour of the pixels."""
    return numpy.array(Counter(map(tuple, pixels.reshape(-1, 3))).most_common(1)[0][0], numpy.int16)


def ink(pixels):
    """Where the pixels stand out from their background."""
    return (numpy.abs(pixels.astype(numpy.int16) - background(pixels)) > INK).any(axis=2)


def runs(flags, gap=0):
    """(first, last) of the runs of true flags; runs parted by no more than `gap` false ones are one."""
    found = []
    for index in numpy.nonzero(flags)[0]:
        index = int(index)
        if found and index - found[-1][1] - 1 <= gap:
            found[-1] = (found[-1][0], index)
        else:
            found.append((index, index))
    return found


class Band:
    """A band of rows with ink: its rectangle across the part, and its ink."""

    def __init__(self, rect, mask):
        self.rect, self.mask = rect, mask

    def clusters(self, gap):
        """The clusters of ink columns along the band, parted by more than `gap` columns without
        ink, each as the rectangle of its ink."""
        found = []
        for first, last in runs(self.mask.any(axis=0), gap):
            rows = runs(self.mask[:, first:last + 1].any(axis=1))
            found.append(Rect(self.rect.x0 + first, self.rect.y0 + rows[0][0], self.rect.x0 + last,
                              self.rect.y0 + rows[-1][1]))
        return found


def bands(shot, rect):
    """The bands of rows with ink in the rectangle of the shot, from the top."""
    rect = shot.clipped(rect)
    mask = ink(shot.part(rect))
    return [Band(Rect(rect.x0, rect.y0 + first, rect.x1, rect.y0 + last), mask[first:last + 1])
            for first, last in runs(mask.any(axis=1))]
