"""Check: lanes drawn, moved and removed by the mouse, undone and redone by keys, kept in the file.

Lanes by the mouse: on the real gel with two markers and a sample, in lane mode
(Ctrl+Shift+L), a drag across the gel between lanes 1 and 2 adds a lane, a drag of lane 4's
right edge moves it, a click in lane 1 and Delete remove it; Ctrl+Z three times gives back the
lanes found, Ctrl+Shift+Z three times the edits; saved and opened again, the lanes are the
user's."""
import datafile
import pictures
from gelsteps import GelSteps


def test_lanes_drawn_moved_removed_undone_and_kept(mobirun, picture_folder, data):
    gel = pictures.real_gel(picture_folder)
    mobirun.start(gel.path.name)
    _, placement = mobirun.picture_shown(gel, "opened")
    steps = GelSteps(mobirun, placement)
    desktop = mobirun.desktop
    # Two markers and a sample, so that there is a measurement to save.
    steps.two_markers_and_a_sample(615, (842, 312))

    mobirun.key("ctrl+shift+l")
    desktop.drag(placement.point(470, 400), placement.point(530, 400))
    desktop.drag(placement.point(1120, 500), placement.point(1160, 500))
    steps.click(388, 300)
    mobirun.key("Delete")
    steps.settled("edited")
    edited = data / "lanes-edited.mrd"
    mobirun.save(edited)
    problem = datafile.lanes_edited(edited, 4, 1360, placement.rect.width)
    assert problem is None, "after the edits: " + problem

    mobirun.key("ctrl+z", "ctrl+z", "ctrl+z")
    mobirun.save(data / "lanes-undone.mrd")
    kept = datafile.lanes(data / "lanes-undone.mrd")
    assert kept is None, "after three Ctrl+Z, lanes kept: %s" % kept

    mobirun.key("ctrl+shift+z", "ctrl+shift+z", "ctrl+shift+z")
    mobirun.save(data / "lanes-redone.mrd")
    assert datafile.same_data(edited, data / "lanes-redone.mrd"), "after three Ctrl+Shift+Z the file differs"

    mobirun.key("Escape")
    mobirun.data_open(edited)
    steps.settled("reopened")
    mobirun.save(data / "lanes-reopened.mrd")
    assert datafile.same_data(edited, data / "lanes-reopened.mrd"), "saved again after Data open, the file differs"
