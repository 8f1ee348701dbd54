"""Check: the measurement of a program killed with unsaved work is offered at the next start.

A measurement on the small gel by real clicks and keys, never saved; the program is killed
(SIGKILL: no quit, no close). The next start asks whether to open the work it left; Yes opens it,
and the screen is the screen of the measurement as it was. Asked to end (SIGTERM, as a logout
does), the program ends as when its window is closed: the work is kept among the recovered
measurements and the next start has nothing to ask."""
import os
import signal
import time

import pictures
import processes
from boxes import MESSAGE, none_comes
from measurement import Measurement, Reference

# The program keeps the work at most this long after a change (recovery::WorkInProgress).
KEPT_WITHIN = 2.0


def test_work_of_a_killed_program_is_offered_and_opens_as_it_was(mobirun, picture_folder):
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    _, placement = mobirun.open_picture(gel)
    steps = Measurement(mobirun, placement)
    measured = steps.measure()
    measured_screen = Reference(measured, mobirun.geometry(), placement)
    unsaved = mobirun.program.parent / "MOBIRUN_DATA" / "recovered" / "unsaved"
    assert processes.wait_until(lambda: any(unsaved.glob("work-*.mrd")), 10), \
        "no work kept in %s while the measurement was made" % unsaved
    # The last change (the sample) is written within the interval after it.
    time.sleep(KEPT_WITHIN * 2)

    os.kill(mobirun.process.pid, signal.SIGKILL)
    mobirun.process.wait()
    mobirun.process = mobirun.main = None

    mobirun.start(keep_settings=True)
    # The question, answered Yes (its default button).
    mobirun.answer(MESSAGE, "the question about the work left", "Return")
    reopened, _ = mobirun.picture_shown(gel, "reopened")
    measured_screen.compare("the work left, opened", reopened, mobirun.geometry())
    assert not any(unsaved.glob("work-*.mrd")), "the work left is still offered after it was opened"
    kept = list((unsaved.parent).glob("*.mrd"))
    assert len(kept) == 1, "the work left is not among the recovered measurements: %s" % kept

    # A change, then a request to end.
    steps.click(250, 160)
    assert processes.wait_until(lambda: any(unsaved.glob("work-*.mrd")), 10), "the change is not kept"
    ended = mobirun.stop()
    assert ended is None, ended
    assert not any(unsaved.glob("work-*.mrd")), "the work is still kept for a crash after the program was asked to end"
    assert len(list(unsaved.parent.glob("*.mrd"))) == 2, "the work is not among the recovered measurements"
    mobirun.start(keep_settings=True)
    none_comes(mobirun.desktop, "the start after the program was asked to end")
