"""Check: the PCR gel measured with Detect in ten clicks and keys.

The PCR gel with Detect: on the second real gel (640x480, 18 lanes, ladders in lanes 1 and 10),
after the range is set, Detect, lane 1, "i" for the Invitrogen ladder, Return, lane 10, Return,
Analyze and Return, a click in lane 2 and Alt+R for every other lane: ten clicks and keys. The
data file saved holds both ladders sized right at their bands and no sample on the wells, the
gel's edge or the label."""
import datafile
import pictures
from gelsteps import GelSteps


def test_pcr_gel_in_ten_clicks_and_keys(mobirun, picture_folder, data):
    gel = pictures.pcr_gel(picture_folder)
    mobirun.start(gel.path.name)
    _, placement = mobirun.picture_shown(gel, "opened")
    steps = GelSteps(mobirun, placement)
    steps.range_lines(12, 628, 182, 445)

    steps.key("ctrl+d")
    steps.detect_lane(45, 320, "lane 1")
    steps.desktop.key("i")
    steps.count += 1
    steps.desktop.shot("ladder-lane-1")
    steps.answer_detection("Return", "lane 1")
    steps.detect_lane(325, 320, "lane 10")
    steps.answer_detection("Return", "lane 10")
    steps.analyze()
    steps.detect_lane(77, 320, "lane 2")
    steps.desktop.shot("sample-lane-2")
    steps.answer_detection("alt+r", "lane 2")
    assert steps.count <= 10, "the whole gel took %d clicks and keys" % steps.count
    steps.settled("detected")

    mobirun.save(data / "pcrgel.mrd")
    problem = datafile.pcr_detected(data / "pcrgel.mrd", placement.rect)
    assert problem is None, "after Detect: " + problem
