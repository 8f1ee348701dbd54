"""The program's message boxes read off the screen: their rows, check box and button, clicked.

A message box titled "MOBIRUN" as it shows on the screen: its bands of rows (the text's lines,
the row of the check box "次回から表示しない" when it has one, the buttons), the check box's
square found at the start of its row, and the button, each clicked by the real mouse."""
import inkbands
import processes
import screen
from program import MESSAGE

# The check box's square: as tall as it is wide, within these sizes of pixels.
SQUARE_SIDES = range(10, 21)
# Columns without ink between the square and the check box's text: more than this.
SQUARE_GAP = 3
# How long a check waits for a box that must not come.
NO_BOX_SECONDS = 1.5


def hollow_square(band, rect):
    """Whether the rectangle of ink is a square drawn as a frame with a light inside, as a check
    box is before it is checked."""
    if rect.width != rect.height or rect.width not in SQUARE_SIDES:
        return False
    top, left = rect.y0 - band.rect.y0, rect.x0 - band.rect.x0
    mask = band.mask[top:top + rect.height, left:left + rect.width]
    edges = (mask[0, :], mask[-1, :], mask[:, 0], mask[:, -1])
    return all(edge.mean() >= 0.8 for edge in edges) and mask[2:-2, 2:-2].mean() <= 0.1


class Box:
    """The message box that has come (or comes within `seconds`), read off a settled screenshot."""

    def __init__(self, desktop, what, seconds=15.0):
        self.desktop, self.what = desktop, what
        self.window = desktop.wait_window(MESSAGE, what, seconds)
        desktop.activate(self.window)
        self.rect = desktop.geometry(self.window)
        desktop.pointer_away()
        # A box not painted yet shows fewer rows than its text and its button.
        connection = desktop.session.connection
        screen.wait_for_shot(connection, lambda shot: len(inkbands.bands(shot, self.rect)) >= 2,
                             "the text and button of the box after %s" % what)
        self.read(screen.settled(connection, self.rect, what="the box after %s" % what), "box-")
        assert len(self.bands) >= 2, "%s: the box shows %d rows (text and button expected)" % (what, len(self.bands))

    def read(self, shot, name):
        self.shot, self.bands = shot, inkbands.bands(shot, self.rect)
        self.desktop.shots[name + self.what.replace(" ", "-")] = shot

    def check_box(self):
        """The check box's square (unchecked), or None: the first ink of a row above the button."""
        for band in self.bands[:-1]:
            first = band.clusters(SQUARE_GAP)[0]
            if hollow_square(band, first):
                return first
        return None

    def button(self):
        """The last row's last cluster: the box's rightmost button (OK)."""
        return self.bands[-1].clusters(SQUARE_GAP)[-1]

    def tick(self):
        """Clicks the check box at its square, and waits for the check mark inside it."""
        square = self.check_box()
        assert square is not None, "%s: the box has no check box" % self.what
        self.desktop.click((square.x0 + square.x1) // 2, (square.y0 + square.y1) // 2)
        inside = square.grown(-2)
        self.desktop.pointer_away()
        screen.wait_for_shot(self.desktop.session.connection,
                             lambda shot: screen.differences(self.shot, shot, inside) is not None,
                             "the check mark in the box after %s" % self.what)
        self.read(screen.settled(self.desktop.session.connection, self.rect, what="the box ticked"), "box-ticked-")
        assert self.check_box() is None, "%s: no check mark in the check box after its click" % self.what

    def ok(self):
        """Clicks the button, and waits for the box to close."""
        button = self.button()
        self.desktop.click((button.x0 + button.x1) // 2, (button.y0 + button.y1) // 2)
        self.desktop.wait_gone(MESSAGE, self.what)


def turn_off(desktop, what):
    """The instruction box after `what`, its check box clicked and OK."""
    box = Box(desktop, what)
    box.tick()
    box.ok()


def none_comes(desktop, what):
    """No message box comes within a short wait after `what`."""
    came = processes.wait_until(lambda: desktop.find(MESSAGE), NO_BOX_SECONDS, interval=0.1)
    assert came is None, "%s: a box came (its check box was clicked before)" % what


def error(desktop, what):
    """The box that must come after `what`, with no check box, answered OK."""
    box = Box(desktop, what)
    assert box.check_box() is None, "%s: the box has a check box" % what
    box.ok()
