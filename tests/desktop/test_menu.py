"""Checks: a measurement made from the menus alone, and instruction boxes turned off, by real clicks.

A measurement made from the menu bar alone: every command is chosen by a click on its menu's
title and one on its item, the canvas clicks and typed masses are the measurement itself; the
data file saved opens again from ファイル's list of files used last. And the boxes that say
what to click next, each turned off by a click on its "次回から表示しない": the next
measurement, and the program started again, show none of them, an error box still comes, and
表示 → "案内メッセージをすべて表示する" brings them back."""
import functools

import boxes
import datafile
import pictures
from measurement import END_LINE, MARKER1, MARKER2, SAMPLE, START_LINE, Measurement, Reference
from menus import Menus

# The instruction boxes' keys in the settings, in the order a measurement shows the boxes.
ALL_INSTRUCTIONS = "startLine, endLine, markers, samples"


def test_measurement_from_the_menus_alone(mobirun, picture_folder, data):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    menus = Menus(mobirun)
    file_menu = lambda item: lambda: menus.choose("ファイル", item)
    opened, placement = mobirun.open_picture(gel, file_menu("Open"))
    geometry = mobirun.geometry()
    compare = lambda reference, step, shot, zones=(): \
        Reference(reference, geometry, placement).compare(step, shot, mobirun.geometry(), zones)
    steps = Measurement(mobirun, placement, menus.command)

    shot = steps.lines()
    shot = steps.marker(MARKER1, 100, "marker", shot)
    marked = steps.marker(MARKER2, 50, "markers", shot)
    marks = steps.lines_zones() + steps.mark_zones(MARKER1, MARKER2)
    compare(opened, "markers", marked, marks)
    analyzed = steps.analyze()
    compare(marked, "解析 → Analyze", analyzed)
    measured = steps.sample(analyzed)
    compare(opened, "sample", measured, marks + steps.mark_zones(SAMPLE))

    menus.choose("編集", "Undo")
    undone = steps.changed("undone", measured, "the canvas after 編集 → Undo")
    compare(analyzed, "編集 → Undo", undone)
    menus.choose("編集", "Redo")
    redone = steps.changed("redone", undone, "the canvas after 編集 → Redo")
    compare(measured, "編集 → Redo", redone)

    saved = data / "menus.mrd"
    mobirun.save(saved, file_menu("Save"))
    lists, _ = datafile.read(saved)
    assert lists[5] == ["100", "50"], "the data file's marker masses: %s" % lists[5]
    assert len(lists[1]) == 1 and 50 < float(lists[1][0]) < 100, "the data file's sample masses: %s" % lists[1]
    assert menus.recent_files() == 1, "ファイル does not list the data file saved as the one used last"

    menus.choose("編集", "Reset")
    reset = steps.changed("reset", redone, "the canvas after 編集 → Reset")
    compare(opened, "編集 → Reset", reset)
    menus.choose_recent(1)
    reopened = steps.changed("reopened", reset, "the canvas after the data file chosen in ファイル")
    compare(measured, "the data file chosen in ファイル", reopened)
    again = data / "again.mrd"
    mobirun.save(again, file_menu("Save"))
    assert datafile.same_data(saved, again), "the data file reopened from ファイル saves other lists than it holds"


def measure_up_to_analyze(steps):
    """Setting, the lines, markers 100 and 50, Analyze: the four instruction boxes' points."""
    shot = steps.lines()
    shot = steps.marker(MARKER1, 100, "marker", shot)
    steps.marker(MARKER2, 50, "markers", shot)
    steps.analyze()


def test_instruction_boxes_turned_off_by_their_check_box(mobirun, picture_folder):
    desktop, home = mobirun.desktop, mobirun.home
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    menus = Menus(mobirun)
    _, placement = mobirun.open_picture(gel)
    steps = Measurement(mobirun, placement)
    steps.instructed = functools.partial(boxes.turn_off, desktop)
    measure_up_to_analyze(steps)
    hidden = home.setting("instructions", "hidden")
    assert hidden == ALL_INSTRUCTIONS, "instruction boxes turned off in the settings: %s" % hidden

    # The second measurement: no box, but the error of a start line's two clicks at one x.
    menus.choose("編集", "Reset")
    steps.instructed = functools.partial(boxes.none_comes, desktop)
    shot = steps.setting()
    steps.click(*START_LINE[:2])
    steps.click(START_LINE[0], START_LINE[1] + 40)
    boxes.error(desktop, "the start line's second click at its first click's x")
    steps.click(*START_LINE[2:])
    boxes.none_comes(desktop, "start line")
    shot = steps.changed("start line", shot, "the start line on the canvas")
    shot = steps.line(END_LINE, "end line", shot)
    shot = steps.marker(MARKER1, 100, "marker", shot)
    steps.marker(MARKER2, 50, "markers", shot)
    steps.analyze()

    # Started again on the same settings: still no box.
    mobirun.stop()
    mobirun.start(keep_settings=True)
    menus = Menus(mobirun)
    _, placement = mobirun.open_picture(gel)
    steps = Measurement(mobirun, placement)
    steps.instructed = functools.partial(boxes.none_comes, desktop)
    measure_up_to_analyze(steps)

    menus.choose("表示", "案内メッセージをすべて表示する")
    hidden = home.setting("instructions", "hidden")
    assert hidden is None, "instruction boxes still off in the settings: %s" % hidden
    menus.choose("編集", "Reset")
    steps.command("Setting")
    box = boxes.Box(desktop, "Setting after 案内メッセージをすべて表示する")
    assert box.check_box() is not None, "the start line's box came back without its check box"
    box.ok()
