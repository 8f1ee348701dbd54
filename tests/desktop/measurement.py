"""A measurement on the small gel by real clicks and keys, compared with a reference screen.

A measurement on the small gel by real clicks and keys (the range, markers, Analyze, a
sample), and the comparison of the screen after each step with a reference screen."""
import screen

# The lines, markers and sample, in the small gel's pixels.
START_LINE = (60, 40, 340, 42)
END_LINE = (60, 255, 340, 257)
MARKER1 = (100, 98)
MARKER2 = (100, 178)
SAMPLE = (200, 138)

# The keys of the commands a measurement runs, unless it is given another way to run them.
KEYS = {"Setting": "ctrl+l", "Analyze": "ctrl+m"}


class Measurement:
    def __init__(self, mobirun, placement, command=None):
        self.mobirun, self.desktop = mobirun, mobirun.desktop
        self.placement = placement
        # How a command is run: its key, or what the check gives (its menu item, say).
        self.command = command or (lambda name: mobirun.key(KEYS[name]))
        # How the box that says what to click next is answered, named by the step before it:
        # OK, unless the check turns the boxes off or expects none.
        self.instructed = mobirun.message

    def click(self, x, y):
        self.desktop.click(*self.placement.point(x, y))

    def changed(self, name, before, what):
        """The settled canvas once it shows something new."""
        return self.desktop.changed(name, before, self.placement.canvas(), what)

    def settled(self, name):
        return self.desktop.settled(name, self.placement.canvas())

    def setting(self):
        self.command("Setting")
        self.instructed("Setting")
        return self.settled("setting")

    def line(self, ends, name, before):
        self.click(*ends[:2])
        self.click(*ends[2:])
        self.instructed(name)
        return self.changed(name, before, "the %s on the canvas" % name)

    def lines(self):
        """Setting, then the start and end lines: the settled screen with both."""
        shot = self.setting()
        shot = self.line(START_LINE, "start line", shot)
        return self.line(END_LINE, "end line", shot)

    def marker(self, point, mass, name, before):
        self.click(*point)
        self.mobirun.mass(mass)
        return self.changed(name, before, "marker %s on the canvas" % mass)

    def analyze(self):
        self.command("Analyze")
        self.instructed("Analyze")
        return self.settled("analyze")

    def sample(self, before):
        self.click(*SAMPLE)
        return self.changed("sample", before, "the sample on the canvas")

    def measure(self):
        """The lines, markers 100 and 50, Analyze and the sample: the settled screen."""
        shot = self.lines()
        shot = self.marker(MARKER1, 100, "marker", shot)
        shot = self.marker(MARKER2, 50, "markers", shot)
        self.analyze()
        return self.sample(shot)

    # --- Zones where the program draws -------------------------------------------------------
    def lines_zones(self):
        return [self.placement.line_zone(*START_LINE), self.placement.line_zone(*END_LINE)]

    def mark_zones(self, *points):
        return [self.placement.mark_zone(*point) for point in points]


class Reference:
    """A screen the later screens are compared with: the window's geometry, the picture's place
    and the canvas's pixels."""

    def __init__(self, shot, geometry, placement):
        self.shot, self.geometry, self.rect = shot, geometry, placement.rect

    def compare(self, step, shot, geometry, zones=()):
        problems = []
        if geometry != self.geometry:
            problems.append("window %s became %s" % (self.geometry.describe(), geometry.describe()))
        rect = screen.locate(shot)
        if rect != self.rect:
            problems.append("picture %s became %s" % (self.rect.describe(),
                                                      rect.describe() if rect else "not found"))
        difference = screen.differences(self.shot, shot, self.rect.grown(2), zones)
        if difference:
            problems.append("canvas changed: " + difference)
        assert not problems, "%s: %s" % (step, "; ".join(problems))
