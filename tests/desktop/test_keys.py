"""Check: the main window's keys work with the curve window in front, which gives the focus back.

On the first real gel with two markers and a sample, by real keys: Ctrl+K brings the standard
curve window to the front; there Ctrl+S asks where to save and saves, and Ctrl+Z takes the
sample back (the canvas loses its cross); closed, the curve window hands the focus back, and
the next key (Ctrl+Shift+Z) reaches the main window without a click."""
import pictures
import screen
from gelsteps import GelSteps

CURVE = "^検量線$"
SAMPLE = (842, 312)


def test_main_keys_in_the_curve_window_and_focus_given_back(mobirun, picture_folder, data):
    gel = pictures.real_gel(picture_folder)
    mobirun.start(gel.path.name)
    _, placement = mobirun.picture_shown(gel, "opened")
    steps = GelSteps(mobirun, placement)
    desktop = mobirun.desktop
    steps.two_markers_and_a_sample(615, SAMPLE)
    measured = steps.settled("measured")

    mobirun.key("ctrl+k")
    curve = desktop.wait_window(CURVE, "the curve window")
    desktop.activate(curve)
    saved = data / "from-the-curve-window.mrd"
    mobirun.save(saved, lambda: desktop.key("ctrl+s"))
    desktop.activate(curve)
    # The curve window may lie over part of the canvas: the screen before the key is the reference.
    before = steps.settled("before Ctrl+Z")
    desktop.key("ctrl+z")
    undone = desktop.changed("undone", before, placement.canvas(), "the sample undone by Ctrl+Z in the curve window")
    zone = placement.cross_zone(*SAMPLE)
    assert screen.count_colour(undone, zone, (0, 255, 0)) == 0, "after Ctrl+Z the sample's cross is still there"

    desktop.activate(curve)
    desktop.key("alt+F4")
    desktop.wait_gone(CURVE, "the curve window closed")
    desktop.key("ctrl+shift+z")
    redone = desktop.changed("redone", undone, placement.canvas(), "the sample redone by the next key")
    assert screen.differences(measured, redone, placement.canvas()) is None, "redone, the canvas differs"
