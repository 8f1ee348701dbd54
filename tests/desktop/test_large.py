"""Checks: the main window maximized and enlarged by hand on large screens.

Large screens (2560x1440 and 3840x2160): maximized, the main window lays out the Marker and
Sample lists and the comment box whole inside it, and a measurement saved and reopened with
Data open shows its marks on the same places. In a new start, the window enlarged by hand
towards the screen's size grows, and once maximized its lists and comment box are whole."""
import pytest

import pictures
import windowlayout
from measurement import MARKER1, MARKER2, SAMPLE, Measurement, Reference

SCREENS = pytest.mark.parametrize("screen_size", [(2560, 1440), (3840, 2160)], ids=["2560x1440", "3840x2160"])


def assert_laid_out(shot, window, picture, step):
    problems, found = windowlayout.check(shot, window, picture)
    assert not problems, "%s: %s" % (step, "; ".join(problems + found))


@SCREENS
def test_maximized_window_lays_out_whole_and_keeps_marks(mobirun, picture_folder, data, screen_size):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    desktop = mobirun.desktop
    # How the layout comes out of a maximize depends on the order in which the window hears of
    # its new size and of its new frame, so the window is maximized a few times.
    for attempt in range(1, 5):
        geometry = desktop.maximize(mobirun.main)
        shot = desktop.settled("maximized-%d" % attempt, geometry)
        assert_laid_out(shot, geometry, None, "maximize #%d" % attempt)
        if attempt < 4:
            desktop.maximize(mobirun.main, on=False)

    opened, placement = mobirun.open_picture(gel)
    reference = Reference(opened, mobirun.geometry(), placement)
    assert_laid_out(opened, reference.geometry, placement.rect, "layout with the picture")
    steps = Measurement(mobirun, placement)
    measured = steps.measure()
    reference.compare("measurement", measured, mobirun.geometry(),
                      steps.lines_zones() + steps.mark_zones(MARKER1, MARKER2, SAMPLE))
    measured_screen = Reference(measured, mobirun.geometry(), placement)
    saved = data / ("large-%d.mrd" % screen_size[0])
    mobirun.save(saved)
    mobirun.data_open(saved)
    measured_screen.compare("Data open", steps.settled("data-open"), mobirun.geometry())


@SCREENS
def test_window_enlarged_by_hand_grows_then_maximizes_whole(mobirun, picture_folder, screen_size):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    desktop = mobirun.desktop
    before = desktop.wait_geometry(mobirun.main, lambda now: True, "the window's start")
    width, height = screen_size
    # The window manager may stop the window at the program's largest size, but it must grow,
    # not jump back to a smaller one.
    desktop.resize(mobirun.main, width, height - 60)
    enlarged = desktop.wait_geometry(
        mobirun.main, lambda now: now.width > before.width and now.height > before.height,
        "asked for %dx%d: window %s" % (width, height - 60, before.describe()))
    desktop.settled("enlarged", enlarged)
    desktop.maximize(mobirun.main)
    opened, placement = mobirun.open_picture(gel)
    assert_laid_out(opened, mobirun.geometry(), placement.rect, "maximized then")
