"""Steps on a real gel opened from the command line: the range lines and Detect's window.

Steps on a real gel opened from the command line: the range lines and Detect's window, by
picture coordinates, each click and key counted."""
from program import DETECTION


class GelSteps:
    def __init__(self, mobirun, placement):
        self.mobirun, self.desktop = mobirun, mobirun.desktop
        self.placement = placement
        self.count = 0  # clicks and keys since counting began

    def click(self, x, y):
        self.desktop.click(*self.placement.point(x, y))
        self.count += 1

    def key(self, *keys):
        """Keys to the main window's shortcuts."""
        self.mobirun.key(*keys)
        self.count += len(keys)

    def range_lines(self, left, right, start_row, end_row):
        """Setting and the two range lines (not counted: the range comes before the gel's steps)."""
        self.mobirun.key("ctrl+l")
        self.mobirun.message("Setting")
        for row, name in ((start_row, "start line"), (end_row, "end line")):
            self.desktop.click(*self.placement.point(left, row))
            self.desktop.click(*self.placement.point(right, row))
            self.mobirun.message(name)

    def two_markers_and_a_sample(self, marker_x, sample):
        """On the first real gel: the range across it, its 3001 and 1000 bp bands in the lane at
        marker_x as markers, Analyze, and a sample at the picture point `sample`."""
        self.range_lines(40, 1320, 150, 650)
        self.click(marker_x, 271)
        self.mobirun.mass(3001)
        self.click(marker_x, 405)
        self.mobirun.mass(1000)
        self.analyze()
        self.click(*sample)

    def analyze(self):
        self.key("ctrl+m")
        self.mobirun.message("Analyze")
        self.count += 1

    def detect_lane(self, x, y, what):
        """A click in a lane while detecting: the detection window comes, and gets the keys."""
        self.click(x, y)
        self.desktop.activate(self.desktop.wait_window(DETECTION, "the detection window for %s" % what))

    def answer_detection(self, key, what):
        """A key in the detection window that closes it."""
        self.desktop.key(key)
        self.count += 1
        self.desktop.wait_gone(DETECTION, "the detection window for %s after %s" % (what, key))

    def settled(self, name):
        return self.desktop.settled(name, self.placement.canvas())
