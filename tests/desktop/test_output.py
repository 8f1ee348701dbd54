"""Checks: Output (Ctrl+E) into LibreOffice Calc, open or closed, and into a CSV file.

Output (Ctrl+E) into LibreOffice Calc: with Calc open, the results go into a new sheet of its
workbook; with LibreOffice closed, Output starts it and the results are in a new workbook; with
no LibreOffice module beside the program, the CSV save dialog opens and the file is written.
What Calc holds is read back over UNO; LibreOffice runs with home folders of the check's own."""
import re

import pytest

import office as calc
import pictures
import processes
from measurement import Measurement

CSV_DIALOG = "名前を付けて保存"


def measured(mobirun, picture_folder):
    """The program with the small gel measured: two markers (100, 50) and a sample."""
    gel = pictures.small_gel(picture_folder)
    mobirun.start()
    _, placement = mobirun.open_picture(gel)
    Measurement(mobirun, placement).measure()
    return gel


def needs_module(mobirun):
    if not mobirun.has_module:
        pytest.skip("the program has no LibreOffice module beside it")


def test_output_adds_a_sheet_to_the_open_calc_workbook(mobirun, office, picture_folder):
    needs_module(mobirun)
    measured(mobirun, picture_folder)
    office.start_calc()
    mobirun.desktop.wait_window(calc.CALC, "Calc's start", seconds=90)
    mobirun.key("ctrl+e")
    calc.wait_for_results(office, 1, 2, "Output into the open Calc")
    mobirun.desktop.shot("calc-open")


def test_output_starts_calc_when_closed(mobirun, office, picture_folder):
    needs_module(mobirun)
    measured(mobirun, picture_folder)
    assert not office.pids(), "an office of the check's own runs before Output"
    mobirun.key("ctrl+e")
    mobirun.desktop.wait_window(calc.CALC, "Output starting Calc", seconds=90)
    calc.wait_for_results(office, 1, 1, "Output into the Calc it started")
    mobirun.desktop.shot("calc-started")


def test_output_without_module_saves_csv(mobirun_without_module, picture_folder, data):
    mobirun = mobirun_without_module
    gel = measured(mobirun, picture_folder)
    mobirun.save(data / "output.mrd")
    mobirun.stop()
    # Started again on the data file, as a user opens a measurement from the command line.
    mobirun.start(data / "output.mrd")
    mobirun.picture_shown(gel, "reopened")
    mobirun.key("ctrl+e")
    results = data / "results.csv"
    mobirun.file_dialog(CSV_DIALOG, results)
    assert processes.wait_until(results.exists, 10), "Output wrote no %s" % results
    csv = results.read_bytes().decode("cp932").replace("\r", "").split("\n")
    assert re.fullmatch(r'"Marker M\.Mass","Rf Value"\n"100","0\.[0-9]*"\n"50","0\.[0-9]*"', "\n".join(csv[:3])), \
        "CSV file: %s" % "|".join(csv[:3])
    assert csv[3:5] == ['"",""', '"Sample M.Mass","Rf Value"'], "CSV file: separator and sample heading missing"
