"""Real input and windows on an X session, and waits for windows and for the screen.

Real input and windows on an X session: xdotool's keys and mouse, windows found by title,
their geometry from the window manager, and waits for windows and for the screen."""
import re
import subprocess

from Xlib import Xatom

import processes
import screen
from screen import Rect


class Desktop:
    def __init__(self, session, shots):
        self.session = session
        self.shots = shots  # named screenshots, kept for a failed check

    def xdotool(self, *arguments, check=True):
        result = subprocess.run(["xdotool", *map(str, arguments)], env=self.session.environment(),
                                capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise AssertionError("xdotool %s: %s" % (" ".join(map(str, arguments)), result.stderr.strip()))
        return result.stdout

    # --- Windows ------------------------------------------------------------------------------
    def find(self, title):
        """The first visible window whose title matches the regular expression, or None."""
        found = self.xdotool("search", "--onlyvisible", "--name", title, check=False).split()
        return int(found[0]) if found else None

    def wait_window(self, title, what, seconds=15.0):
        window = processes.wait_until(lambda: self.find(title), seconds)
        if window is None:
            raise AssertionError('%s: no window "%s" came within %g s' % (what, title, seconds))
        return window

    def wait_gone(self, title, what, seconds=10.0):
        if not processes.wait_until(lambda: self.find(title) is None, seconds):
            raise AssertionError('%s: the window "%s" did not close within %g s' % (what, title, seconds))

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window, check=False)

    def geometry(self, window):
        """The window's client area on the screen, as the window manager placed it."""
        result = subprocess.run(["xwininfo", "-id", str(window)], env=self.session.environment(),
                                capture_output=True, text=True, timeout=10, check=True).stdout
        value = {name: int(re.search(pattern + r"\s*(-?\d+)", result).group(1)) for name, pattern in (
            ("x", "Absolute upper-left X:"), ("y", "Absolute upper-left Y:"), ("width", "Width:"),
            ("height", "Height:"))}
        return Rect(value["x"], value["y"], value["x"] + value["width"] - 1, value["y"] + value["height"] - 1)

    def wait_geometry(self, window, condition, what, seconds=10.0):
        """The window's geometry once condition(geometry) holds and it has stopped changing."""
        last = [None]

        def steady():
            now = self.geometry(window)
            if condition(now) and now == last[0]:
                return now
            last[0] = now
            return None
        found = processes.wait_until(steady, seconds, interval=0.15)
        if found is None:
            raise AssertionError("%s: the window stayed %s" % (what, last[0].describe()))
        return found

    def resize(self, window, width, height):
        self.xdotool("windowsize", window, width, height)

    def maximized(self, window):
        """Whether the window manager holds the window maximized both ways."""
        connection = self.session.connection
        state = connection.create_resource_object("window", window).get_full_property(
            connection.intern_atom("_NET_WM_STATE"), Xatom.ATOM)
        names = {connection.get_atom_name(atom) for atom in (state.value if state else [])}
        return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= names

    def maximize(self, window, on=True):
        """Maximizes the window (or gives back its former size); its geometry once the window
        manager has done so and the window has stopped changing."""
        what = "maximizing" if on else "giving back the size of before maximizing"
        # Now and then, on a loaded machine, a request leaves the window manager's state as it
        # was (seen once in a few dozen runs): it is asked again, as a user clicks again.
        for _ in range(3):
            subprocess.run(["wmctrl", "-i", "-r", str(window), "-b",
                            ("add" if on else "remove") + ",maximized_vert,maximized_horz"],
                           env=self.session.environment(), check=True, timeout=10)
            if processes.wait_until(lambda: self.maximized(window) == on, 4):
                return self.wait_geometry(window, lambda now: True, what)
        raise AssertionError("%s: the window manager did not, asked three times" % what)

    # --- Input --------------------------------------------------------------------------------
    def key(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text, delay=20):
        self.xdotool("type", "--delay", delay, text)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", button)

    def click_in(self, window, x, y):
        """A click at (x, y) of the window's client area."""
        self.xdotool("mousemove", "--window", window, x, y, "click", 1)

    def drag(self, start, end):
        """Presses at start, moves through the middle to end and releases there."""
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.xdotool("mousemove", *start, "mousedown", 1, "mousemove", *middle, "mousemove", *end, "mouseup", 1)

    def pointer_away(self):
        """The pointer out of the way, so that nothing under it is highlighted in a screenshot."""
        self.xdotool("mousemove", 0, 0)

    # --- Looking -------------------------------------------------------------------------------
    def shot(self, name=None):
        taken = screen.capture(self.session.connection)
        if name:
            self.shots[name] = taken
        return taken

    def settled(self, name, region=None, what=None):
        """A screenshot, pointer away, once the region has stopped changing."""
        self.pointer_away()
        taken = screen.settled(self.session.connection, region, what=what or "the screen before '%s'" % name)
        self.shots[name] = taken
        return taken

    def changed(self, name, before, region, what):
        """A settled screenshot once the region differs from `before`: the program has begun to
        show what was asked."""
        self.pointer_away()
        screen.wait_for_shot(self.session.connection,
                             lambda shot: screen.differences(before, shot, region) is not None, what)
        return self.settled(name, region, what)
