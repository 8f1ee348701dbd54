"""A virtual X screen (Xvfb) of a given size, and the openbox window manager on it."""
import os
import select
import subprocess
import time

from Xlib import display as xdisplay

import processes


class XSessionError(RuntimeError):
    pass


class XSession:
    """Xvfb picks a free display number itself (-displayfd) and writes it once it accepts
    clients, so X servers left over or running beside it are never in the way."""

    def __init__(self, width, height, folder):
        self.width, self.height = width, height
        self.folder = folder
        self.server = None
        self.connection = None
        self.name = None

    def start(self, seconds=20.0):
        read_end, write_end = os.pipe()
        try:
            self.server = processes.start(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (self.width, self.height),
                 "-nolisten", "tcp", "-noreset"],
                self.folder / ("xvfb-%dx%d.log" % (self.width, self.height)), pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            self.name = ":" + self._display_number(read_end, seconds)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.connection = processes.wait_until(self._connect, seconds)
        if self.connection is None:
            raise XSessionError("Xvfb on %s took no client within %g s" % (self.name, seconds))
        return self

    def _display_number(self, read_end, seconds):
        text, deadline = b"", time.monotonic() + seconds
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise XSessionError("Xvfb named no display within %g s" % seconds)
            chunk = os.read(read_end, 64)
            if not chunk:
                raise XSessionError("Xvfb ended before naming its display (see %s)" % self.folder)
            text += chunk
        return text.decode().strip()

    def _connect(self):
        try:
            return xdisplay.Display(self.name)
        except Exception:  # the server is not listening yet
            return None

    def environment(self, base=None):
        """The environment of a client of this screen: X11, never Wayland or offscreen."""
        environment = dict(os.environ if base is None else base)
        for name in ("WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"):
            environment.pop(name, None)
        environment["DISPLAY"] = self.name
        return environment

    def stop(self):
        if self.connection is not None:
            try:
                self.connection.close()
            except Exception:  # the server may be gone already
                pass
            self.connection = None
        processes.end(self.server)
        self.server = None


class WindowManager:
    """openbox on an X session: frames, focus, maximizing and resizing as on a desktop."""

    def __init__(self, session):
        self.session = session
        self.process = None

    def start(self, seconds=20.0):
        # openbox now and then dies at its start on a fresh server: a second try is enough.
        for _ in range(2):
            self.process = processes.start(["openbox"], self.session.folder / "openbox.log",
                                           self.session.environment())
            if processes.wait_until(self._running, seconds):
                return self
            processes.end(self.process)
            self.process = None
        raise XSessionError("openbox did not take the screen %s" % self.session.name)

    def _running(self):
        if self.process.poll() is not None:
            return False
        result = subprocess.run(["wmctrl", "-m"], env=self.session.environment(), capture_output=True, timeout=10)
        return result.returncode == 0

    def stop(self):
        processes.end(self.process)
        self.process = None
