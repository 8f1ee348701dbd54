"""Fixtures of the desktop checks: X session, program, office, a failed check's screenshots.

Fixtures of the desktop checks: an X session per check (Xvfb of the check's screen size and
openbox), the program in a folder of the check's own, and the screenshots of a failed check."""
import importlib.util
import pathlib
import shutil

import pytest

# The Python modules the checks use, and the Debian packages that bring them.
MODULES = {"Xlib": "python3-xlib", "numpy": "python3-numpy", "PIL": "python3-pil"}
missing_modules = sorted(package for module, package in MODULES.items() if importlib.util.find_spec(module) is None)
if missing_modules:
    raise pytest.UsageError("missing Debian package(s): %s; scripts/install-deps.sh installs them, and the "
                            "checks run on Debian's /usr/bin/python3" % " ".join(missing_modules))

from desktop import Desktop  # noqa: E402 (after the check for the modules it needs)
from office import Office  # noqa: E402
from program import SOURCE, Home, Mobirun  # noqa: E402
from xsession import WindowManager, XSession  # noqa: E402

# The commands the checks run, and the Debian packages that bring them (scripts/install-deps.sh).
NEEDED = {"Xvfb": "xvfb", "openbox": "openbox", "xdotool": "xdotool", "convert": "imagemagick",
          "xwininfo": "x11-utils", "wmctrl": "wmctrl"}


def pytest_addoption(parser):
    parser.addoption("--program", default=str(SOURCE / "build" / "mobirun"),
                     help="the built program to check (default: build/mobirun)")
    parser.addoption("--keep-shots", action="store_true",
                     help="keep every check's screenshots in its folder, not only a failed check's")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    setattr(item, "report_" + report.when, report)


def failed(request):
    return any(getattr(request.node, "report_" + when, None) is not None and
               getattr(request.node, "report_" + when).failed for when in ("setup", "call"))


def keep_last_screen(desk):
    if "at-the-end" not in desk.shots:
        try:
            desk.shot("at-the-end")
        except Exception:  # the screen may be gone with what failed
            pass


@pytest.fixture(scope="session")
def built_program(pytestconfig):
    missing = sorted({package for command, package in NEEDED.items() if shutil.which(command) is None})
    if missing:
        pytest.fail("missing Debian package(s): %s; scripts/install-deps.sh installs them" % " ".join(missing))
    program = pathlib.Path(pytestconfig.getoption("--program")).resolve()
    if not program.is_file():
        pytest.fail("no program at %s: build it first (./run.sh builds build/mobirun)" % program)
    return program


@pytest.fixture
def screen_size():
    """The check's screen; a check parametrizes it for other sizes."""
    return (1280, 1024)


@pytest.fixture
def x_session(screen_size, tmp_path, built_program):
    session = XSession(*screen_size, tmp_path)
    try:
        yield session.start()
    finally:
        session.stop()


@pytest.fixture
def window_manager(x_session):
    manager = WindowManager(x_session)
    try:
        yield manager.start()
    finally:
        manager.stop()


@pytest.fixture
def desktop(request, x_session, window_manager, tmp_path):
    """Input and screenshots on the check's X session. When the check fails, its named
    screenshots and the screen at the end are kept in its folder."""
    shots = {}
    desk = Desktop(x_session, shots)
    yield desk
    if failed(request) or request.config.getoption("--keep-shots"):
        folder = tmp_path / "shots"
        folder.mkdir(exist_ok=True)
        keep_last_screen(desk)
        for name, shot in shots.items():
            shot.save(folder / ("%s.png" % name))
        print("screenshots and logs kept in %s" % tmp_path)


@pytest.fixture
def home(tmp_path):
    return Home(tmp_path / "home")


@pytest.fixture
def picture_folder(tmp_path):
    folder = tmp_path / "pictures"
    folder.mkdir()
    return folder


@pytest.fixture
def data(tmp_path):
    """Where the checks save their data files."""
    folder = tmp_path / "data"
    folder.mkdir()
    return folder


def installed_program(request, desktop, home, built_program, tmp_path, picture_folder, with_module):
    """The program, installed but not started; stopped after the check, whatever happened."""
    program = Mobirun(desktop, home, built_program, tmp_path, picture_folder, with_module=with_module)
    yield program
    if failed(request):
        keep_last_screen(desktop)
    ended = program.stop()
    if ended:
        print(ended)


@pytest.fixture
def mobirun(request, desktop, home, built_program, tmp_path, picture_folder):
    """The program, installed but not started; stopped after the check, whatever happened."""
    yield from installed_program(request, desktop, home, built_program, tmp_path, picture_folder, True)


@pytest.fixture
def mobirun_without_module(request, desktop, home, built_program, tmp_path, picture_folder):
    """The program without Output's LibreOffice module beside it."""
    yield from installed_program(request, desktop, home, built_program, tmp_path, picture_folder, False)


@pytest.fixture
def office(home, x_session, tmp_path):
    """LibreOffice with the check's home folders; ended after the check, whoever started it."""
    if not Office.installed():
        pytest.skip("LibreOffice is not installed")
    calc = Office(home, x_session, tmp_path)
    yield calc
    calc.stop()
