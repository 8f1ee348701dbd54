"""Check: Ctrl+Z and Ctrl+Shift+Z take a marker off the canvas and put it back, pixel for pixel.

Undo and redo from the keyboard: after Setting and the two lines, a marker is clicked and its
mass typed; Ctrl+Z in the main window gives back the canvas exactly as it was before the
marker, Ctrl+Shift+Z the canvas with the marker."""
import pictures
import screen
from measurement import MARKER1, Measurement, Reference

BLUE = (0, 0, 255)


def test_undo_and_redo_marker_by_keys(mobirun, picture_folder):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    _, placement = mobirun.open_picture(gel)
    steps = Measurement(mobirun, placement)
    geometry = mobirun.geometry()
    ranged = steps.lines()
    marked = steps.marker(MARKER1, 100, "marked", ranged)
    cross = placement.cross_zone(*MARKER1)
    blue = (screen.count_colour(ranged, cross, BLUE), screen.count_colour(marked, cross, BLUE))
    assert blue == (0, 21), \
        "marker: %d blue pixels where its cross goes before it, %d after (0 and 21 expected)" % blue
    Reference(ranged, geometry, placement).compare("marker", marked, mobirun.geometry(),
                                                   steps.mark_zones(MARKER1))
    # The canvas took the focus with the click on the marker: the keys go to the main window's
    # shortcuts, not to the comment box's own undo.
    mobirun.key("ctrl+z")
    undone = steps.changed("undone", marked, "the canvas after Ctrl+Z")
    Reference(ranged, geometry, placement).compare("Ctrl+Z", undone, mobirun.geometry())
    mobirun.key("ctrl+shift+z")
    redone = steps.changed("redone", undone, "the canvas after Ctrl+Shift+Z")
    Reference(marked, geometry, placement).compare("Ctrl+Shift+Z", redone, mobirun.geometry())
