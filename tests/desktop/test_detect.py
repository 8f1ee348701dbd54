"""Check: a whole real gel measured with Detect in twelve clicks and keys.

A whole gel with Detect: on the real gel of tests/data/gels, after the range is set, Detect, a
click in lane 1, Down for the 1 kb Plus ladder, Return, Analyze and Return, then a click and
Return for each of lanes 2, 3 and 4 (twelve clicks and keys); the data file saved holds the
ladder and 45 samples, lanes 2 and 3 within 8 % on average, and Ctrl+Z twice takes lanes 4 and
3 back, one lane each."""
import datafile
import pictures
from gelsteps import GelSteps


def test_whole_gel_in_twelve_clicks_and_keys(mobirun, picture_folder, data):
    gel = pictures.real_gel(picture_folder)
    mobirun.start(gel.path.name, settings="[calibration]\nmodel=southern\n")
    _, placement = mobirun.picture_shown(gel, "opened")
    steps = GelSteps(mobirun, placement)
    steps.range_lines(40, 1320, 150, 650)

    steps.key("ctrl+d")
    steps.detect_lane(388, 400, "lane 1")
    steps.desktop.key("Down")
    steps.count += 1
    steps.answer_detection("Return", "lane 1")
    steps.analyze()
    for lane in (615, 842, 1071):
        steps.detect_lane(lane, 400, "the lane at x %d" % lane)
        steps.answer_detection("Return", "the lane at x %d" % lane)
    assert steps.count <= 12, "the whole gel took %d clicks and keys" % steps.count
    steps.settled("detected")

    mobirun.save(data / "detect.mrd")
    problem = datafile.detected(data / "detect.mrd", 15, 45)
    assert problem is None, "after Detect: " + problem
    # Each lane detected is one edit: two Ctrl+Z leave lane 2's samples.
    mobirun.key("ctrl+z")
    mobirun.key("ctrl+z")
    mobirun.save(data / "undone.mrd")
    problem = datafile.detected(data / "undone.mrd", 15, 15)
    assert problem is None, "after two Ctrl+Z: " + problem
