"""Check: the lanes found are outlined only where the user asks, and never over the user's marks.

On the first real gel, by the real mouse: after the range and three marker clicks (the first on
lane 1's left edge) the canvas shows the measurement alone, though the lanes are found; lane
mode (Ctrl+Shift+L) and 表示 → レーンの輪郭を表示 outline them, each marker's cross keeps all
its 21 blue pixels above the outlines, and Esc or the menu item again give back the screen of
before, pixel for pixel."""
import pictures
import screen
from gelsteps import GelSteps
from menus import Menus

# Picture pixels: the first marker on lane 1's left edge (lanes 341-436, 568-663 ...).
MARKERS = ((341, 271, 3001), (615, 405, 1000), (842, 312, 2017))
BLUE = (0, 0, 255)


def test_outlines_only_when_asked_and_under_the_crosses(mobirun, picture_folder):
    gel = pictures.real_gel(picture_folder)
    mobirun.start(gel.path.name)
    _, placement = mobirun.picture_shown(gel, "opened")
    steps = GelSteps(mobirun, placement)
    steps.range_lines(40, 1320, 150, 650)
    for x, y, mass in MARKERS:
        steps.click(x, y)
        mobirun.mass(mass)
    marked = steps.settled("marked")
    crosses = [placement.cross_zone(x, y) for x, y, _ in MARKERS]

    def whole(shot):
        return [screen.count_colour(shot, zone, BLUE) for zone in crosses]

    assert whole(marked) == [21, 21, 21], "the crosses as clicked: %s blue pixels" % whole(marked)

    mobirun.key("ctrl+shift+l")
    lanes = mobirun.desktop.changed("lane mode", marked, placement.canvas(), "the lanes outlined in lane mode")
    assert whole(lanes) == [21, 21, 21], "in lane mode the crosses have %s blue pixels" % whole(lanes)
    mobirun.key("Escape")
    back = mobirun.desktop.changed("lane mode ended", lanes, placement.canvas(), "lane mode ended by Esc")
    assert screen.differences(marked, back, placement.canvas()) is None, "after Esc the canvas differs"

    menus = Menus(mobirun)
    menus.choose("表示", "レーンの輪郭を表示")
    shown = mobirun.desktop.changed("outlines on", back, placement.canvas(), "the lanes outlined from 表示")
    assert whole(shown) == [21, 21, 21], "outlined, the crosses have %s blue pixels" % whole(shown)
    menus.choose("表示", "レーンの輪郭を表示")
    hidden = mobirun.desktop.changed("outlines off", shown, placement.canvas(), "the outlines turned off")
    assert screen.differences(marked, hidden, placement.canvas()) is None, "with the outlines off the canvas differs"
