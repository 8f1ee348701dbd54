"""The real MOBI-RUN on the check's X session, and the windows it opens.

The real MOBI-RUN on the check's X session: copied into a folder of the check's own (so its
data folder and marker file start empty), started with settings and home folders of its own,
and driven through its main window and the windows it opens."""
import configparser
import pathlib
import shutil

import processes
import screen
from gel import Placement
from screen import Rect

SOURCE = pathlib.Path(__file__).resolve().parent.parent.parent

MAIN = "^MOBI-RUN （"
MESSAGE = "^MOBIRUN$"
MASS = "分子量入力"
OPEN = "^Open$"
SAVE = "^Save$"
DATA_OPEN = "Data Open$"
DETECTION = "^バンド検出$"


def pixels(twips):
    """Twips to whole pixels, halves to even, as the program places its controls."""
    return round(twips / 15)


# The image open window's controls (twips, as the window places them).
FILE_LIST = (2640, 240, 1815, 2790)
PREVIEW = (240, 3240, 3200, 2400)
OPEN_BUTTON = (3720, 3240, 975, 495)
# A click this far below the file list's top edge lands on its first entry.
FIRST_ENTRY_DOWN = 9


class Home:
    """Home and XDG folders of the check's own, shared by the program and any office it starts,
    so that the user's settings and profiles are never touched."""

    def __init__(self, folder):
        self.folder = folder
        self.paths = {name: folder / part for name, part in (
            ("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "share"),
            ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime"))}
        for path in self.paths.values():
            path.mkdir(parents=True, exist_ok=True)
        self.paths["XDG_RUNTIME_DIR"].chmod(0o700)

    def environment(self, session):
        environment = session.environment()
        environment.update({name: str(path) for name, path in self.paths.items()})
        return environment

    @property
    def settings_file(self):
        return self.paths["XDG_CONFIG_HOME"] / "Unknown Organization" / "MOBI-RUN.conf"

    def settings(self, text):
        """The program's settings file, as at a first start but for `text`."""
        self.settings_file.parent.mkdir(parents=True, exist_ok=True)
        self.settings_file.write_text(text, encoding="utf-8")

    def setting(self, group, name):
        """The value of a setting as the program left it in its file, or None."""
        parser = configparser.ConfigParser(interpolation=None)
        parser.read_string(self.settings_file.read_text(encoding="utf-8"))
        return parser.get(group, name, fallback=None)


class Mobirun:
    def __init__(self, desktop, home, built, folder, pictures, with_module=True):
        self.desktop, self.home, self.folder, self.pictures = desktop, home, folder, pictures
        self.process = None
        self.main = None
        self.program = self._install(pathlib.Path(built), folder / "app", with_module)

    @staticmethod
    def _install(built, app, with_module):
        """The program, with its help text, its ladders and (when asked and built) Output's
        LibreOffice module beside it."""
        app.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built, app / "mobirun")
        beside = built.parent
        shutil.copy2(beside / "help.txt" if (beside / "help.txt").exists() else SOURCE / "help.txt", app / "help.txt")
        shutil.copytree(beside / "ladders" if (beside / "ladders").is_dir() else SOURCE / "ladders", app / "ladders")
        if with_module and (beside / "mobirun-calc.so").exists():
            shutil.copy2(beside / "mobirun-calc.so", app / "mobirun-calc.so")
        return app / "mobirun"

    @property
    def has_module(self):
        return (self.program.parent / "mobirun-calc.so").exists()

    def start(self, *arguments, settings="", keep_settings=False):
        """Starts the program in the pictures folder (where the image open window starts) and
        waits for its main window; the splash comes first. The lanes' outlines are off: the
        checks compare the canvas with the picture under it. With keep_settings, the program
        starts again on the settings it left, as a user's next start does."""
        if not keep_settings:
            self.home.settings("[view]\nlanes=false\n" + settings)
        self.process = processes.start([str(self.program), *map(str, arguments)], self.folder / "program.log",
                                       self.home.environment(self.desktop.session), cwd=self.pictures)
        self.main = self.desktop.wait_window(MAIN, "the program's start", seconds=30)
        self.desktop.activate(self.main)
        return self

    def stop(self):
        """Ends the program; returns how it had ended by itself before, if it had."""
        ended = self.ended()
        processes.end(self.process)
        self.process = self.main = None
        return ended

    def ended(self):
        """None while the program runs, else how it ended."""
        if self.process is None or self.process.poll() is None:
            return None
        code = self.process.returncode
        return "the program ended by itself with %s" % ("signal %d" % -code if code < 0 else "status %d" % code)

    def geometry(self):
        ended = self.ended()
        assert ended is None, ended
        return self.desktop.geometry(self.main)

    # --- Keys and the windows that answer them -----------------------------------------------
    def key(self, *keys):
        """Keys to the main window's shortcuts."""
        self.desktop.activate(self.main)
        self.desktop.key(*keys)

    def answer(self, title, what, *keys):
        """Answers a window that must come: waits for it, focuses it, sends the keys, waits it away."""
        window = self.desktop.wait_window(title, what)
        self.desktop.activate(window)
        self.desktop.key(*keys)
        self.desktop.wait_gone(title, what)

    def message(self, what):
        self.answer(MESSAGE, what, "Return")

    def mass(self, value):
        window = self.desktop.wait_window(MASS, "marker %s" % value)
        self.desktop.activate(window)
        self.desktop.key("ctrl+a")
        self.desktop.type(str(value), delay=60)
        self.desktop.key("Return")
        self.desktop.wait_gone(MASS, "marker %s" % value)

    def file_dialog(self, title, path):
        """Types a full path into the file dialog; Return may first only complete it."""
        window = self.desktop.wait_window(title, "the file dialog")
        self.desktop.activate(window)
        self.desktop.key("ctrl+a")
        self.desktop.type(str(path))
        self.desktop.key("Return")
        if processes.wait_until(lambda: self.desktop.find(title) is None, 3):
            return
        # The first Return closed the completion list of an existing file's name.
        window = self.desktop.find(title)
        if window is not None:
            self.desktop.activate(window)
            self.desktop.key("Return")
        self.desktop.wait_gone(title, "the file dialog")

    def save(self, path, command=None):
        """Save (Ctrl+S, or the command given, such as its menu item) into the data file at path;
        returns once the file is written."""
        (command or (lambda: self.key("ctrl+s")))()
        self.file_dialog(SAVE, path)
        assert processes.wait_until(lambda: path.exists() and path.stat().st_size > 0, 10), \
            "Save wrote no %s" % path

    def data_open(self, path, command=None):
        """Data open (Ctrl+Shift+O, or the command given) of the data file at path."""
        (command or (lambda: self.key("ctrl+shift+o")))()
        self.file_dialog(DATA_OPEN, path)

    # --- Pictures ------------------------------------------------------------------------------
    def open_picture(self, picture, command=None):
        """Open (Ctrl+O, or the command given, such as its menu item): the image open window lists
        the pictures of the current folder; a click on its first entry previews the picture,
        "Open" paints it. Returns the settled screen and the picture's placement on it."""
        (command or (lambda: self.key("ctrl+o")))()
        window = self.desktop.wait_window(OPEN, "Open")
        self.desktop.activate(window)
        origin = self.desktop.geometry(window)
        left, top, width, _ = FILE_LIST
        self.desktop.click_in(window, pixels(left + width / 2), pixels(top) + FIRST_ENTRY_DOWN)
        left, top, width, height = PREVIEW
        preview = Rect(origin.x0 + pixels(left), origin.y0 + pixels(top), origin.x0 + pixels(left + width) - 1,
                       origin.y0 + pixels(top + height) - 1)
        screen.wait_for_shot(self.desktop.session.connection,
                             lambda shot: screen.has_colour(shot, preview, screen.TOP_LEFT),
                             "the preview of %s in the image open window" % picture.path.name)
        left, top, width, height = OPEN_BUTTON
        self.desktop.click_in(window, pixels(left + width / 2), pixels(top + height / 2))
        if not processes.wait_until(lambda: self.desktop.find(OPEN) is None, 10):
            came = self.desktop.find(MESSAGE) is not None
            raise AssertionError("Open: " + ("a message box came instead of the picture" if came
                                             else "the image open window stayed"))
        return self.picture_shown(picture, "opened")

    def picture_shown(self, picture, name):
        """The settled screen once the picture is on the canvas, and its placement."""
        self.desktop.pointer_away()
        shot = screen.wait_for_shot(self.desktop.session.connection, lambda s: screen.locate(s) is not None,
                                    "%s on the canvas" % picture.path.name, seconds=20)
        placement = Placement(screen.locate(shot), picture.width, picture.height)
        shot = self.desktop.settled(name, placement.canvas())
        placement = Placement(screen.locate(shot), picture.width, picture.height)
        return shot, placement
