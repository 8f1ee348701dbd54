"""Check: the picture stays under the lines and marks through a whole measurement.

The picture stays under the lines: through Open, Setting, the two lines, a marker, Reset, a
second setup with two markers, Analyze, a sample, Save and Data open, the main window keeps its
geometry, the canvas its size, and every pixel of the picture that no line or mark covers
stays exactly where it was."""
import pictures
from measurement import END_LINE, MARKER1, MARKER2, SAMPLE, START_LINE, Measurement, Reference


def test_picture_stays_under_lines_and_marks(mobirun, picture_folder, data):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    opened, placement = mobirun.open_picture(gel)
    reference = Reference(opened, mobirun.geometry(), placement)
    steps = Measurement(mobirun, placement)
    compare = lambda step, shot, zones=(): reference.compare(step, shot, mobirun.geometry(), zones)
    start_zone, end_zone = placement.line_zone(*START_LINE), placement.line_zone(*END_LINE)

    compare("Setting", steps.setting())
    shot = steps.line(START_LINE, "start line", opened)
    compare("start line", shot, [start_zone])
    shot = steps.line(END_LINE, "end line", shot)
    compare("end line", shot, [start_zone, end_zone])
    shot = steps.marker(MARKER1, 100, "marker", shot)
    compare("marker", shot, [start_zone, end_zone, *steps.mark_zones(MARKER1)])

    mobirun.key("ctrl+r")
    compare("Reset", steps.changed("reset", shot, "the canvas after Reset"))

    shot = steps.lines()
    shot = steps.marker(MARKER1, 100, "second-marker-1", shot)
    shot = steps.marker(MARKER2, 50, "second-marker-2", shot)
    marks = steps.lines_zones() + steps.mark_zones(MARKER1, MARKER2)
    compare("second setup", shot, marks)
    compare("Analyze", steps.analyze(), marks)
    measured = steps.sample(shot)
    marks += steps.mark_zones(SAMPLE)
    compare("sample", measured, marks)

    measured_screen = Reference(measured, reference.geometry, placement)
    mobirun.save(data / "lines.mrd")
    measured_screen.compare("Save", steps.settled("save"), mobirun.geometry())
    mobirun.data_open(data / "lines.mrd")
    reopened = steps.settled("data-open")
    measured_screen.compare("Data open", reopened, mobirun.geometry())
    compare("Data open (picture)", reopened, marks)
