"""Check: Ctrl + wheel zooms the canvas; Ctrl+0 and Ctrl+1 give back the screen of before.

Zoom from the mouse and the keyboard: Ctrl + wheel over the canvas zooms the view in; Ctrl+0
shows the whole canvas, Ctrl+1 gives back 100 %, where the screen is the one of before, pixel
for pixel."""
import pictures
import screen
from measurement import Measurement, Reference
from screen import Rect


def test_ctrl_wheel_zooms_and_ctrl_1_gives_back_the_screen(mobirun, picture_folder):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    _, placement = mobirun.open_picture(gel)
    steps = Measurement(mobirun, placement)
    geometry = mobirun.geometry()
    ranged = steps.lines()

    desktop = mobirun.desktop
    desktop.xdotool("mousemove", *placement.point(200, 150), "keydown", "ctrl", "click", 4, "click", 4,
                    "keyup", "ctrl")
    inside = Rect(placement.x(0) + 2, placement.y(0) + 2, placement.x(399) - 2, placement.y(299) - 2)
    zoomed = desktop.changed("zoomed", ranged, inside, "the canvas zoomed by Ctrl+wheel")
    assert screen.differences(ranged, zoomed, inside) is not None, "Ctrl+wheel: the canvas did not zoom"
    mobirun.key("ctrl+0")
    fitted = steps.settled("fitted")
    mobirun.key("ctrl+1")
    back = steps.changed("back", fitted, "the canvas at 100 % after Ctrl+1") \
        if screen.differences(fitted, ranged, placement.canvas()) else steps.settled("back")
    Reference(ranged, geometry, placement).compare("Ctrl+wheel, Ctrl+0, Ctrl+1", back, mobirun.geometry())
