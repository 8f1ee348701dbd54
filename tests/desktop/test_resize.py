"""Check: shrinking the window and growing it back leaves the painted canvas identical.

Resizing does not cut the painted picture: with a measurement reopened by Data open on the
canvas, shrinking the window and growing it back to its former size leaves the canvas
identical."""
import pictures
import screen
from measurement import Measurement, Reference


def test_shrink_and_grow_back_keeps_canvas(mobirun, picture_folder, data):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    _, placement = mobirun.open_picture(gel)
    steps = Measurement(mobirun, placement)
    steps.measure()
    mobirun.save(data / "resize.mrd")
    mobirun.data_open(data / "resize.mrd")
    before = steps.settled("before")
    before_geometry = mobirun.geometry()
    rect = screen.locate(before)
    assert rect is not None, "no picture on the canvas before resizing"

    desktop = mobirun.desktop
    desktop.resize(mobirun.main, before_geometry.width - 50, before_geometry.height - 20)
    desktop.wait_geometry(mobirun.main, lambda now: now != before_geometry, "shrinking")
    desktop.settled("shrunk")
    desktop.resize(mobirun.main, before_geometry.width, before_geometry.height)
    desktop.wait_geometry(mobirun.main, lambda now: now == before_geometry, "growing back")
    grown = steps.settled("grown")
    Reference(before, before_geometry, placement).compare("shrunk and grown back", grown, mobirun.geometry())
