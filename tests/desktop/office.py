"""LibreOffice for the Output checks, with a profile of the check's own.

LibreOffice for the Output check: Calc started with the check's home folders (so its profile
is the check's own, never the user's), its processes found by that home, what its sheet holds
read back over UNO, and its end."""
import os
import pathlib
import re
import subprocess
import time

import processes

PROGRAM = pathlib.Path("/usr/lib/libreoffice/program/soffice")
READER = pathlib.Path(__file__).resolve().parent / "calcsheet.py"
PIPE = "mobirun"  # the pipe Output talks to LibreOffice over
CALC = "LibreOffice Calc$"

# A profile that starts without the tip of the day, so that no dialog stands before the workbook.
PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse">\
<value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="LastTimeWhatsNewShown" oor:op="fuse">\
<value>99999999</value></prop></item>
</oor:items>
"""


class Office:
    def __init__(self, home, session, folder):
        self.home, self.session, self.folder = home, session, folder
        profile = home.paths["XDG_CONFIG_HOME"] / "libreoffice" / "4" / "user"
        profile.mkdir(parents=True, exist_ok=True)
        (profile / "registrymodifications.xcu").write_text(PROFILE, encoding="utf-8")

    @staticmethod
    def installed():
        return PROGRAM.exists()

    def start_calc(self):
        processes.start([str(PROGRAM), "--calc", "--norestore", "--nologo"], self.folder / "office.log",
                        self.home.environment(self.session))

    def pids(self):
        """The office processes of the check's home, whoever else runs LibreOffice."""
        found, marker = [], ("HOME=%s" % self.home.paths["HOME"]).encode()
        for entry in pathlib.Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                command = (entry / "cmdline").read_bytes().split(b"\0")[0]
                if not re.match(rb"^/usr/lib/libreoffice/program/(soffice\.bin|oosplash)", command):
                    continue
                if marker in (entry / "environ").read_bytes().split(b"\0"):
                    found.append(int(entry.name))
            except OSError:  # the process ended while being looked at
                continue
        return found

    def sheet(self, seconds=60):
        """What the workbook the user sees holds, as the reader prints it: {"workbooks": "1", "A1":
        "text:Marker M.Mass", ...}."""
        result = subprocess.run(["/usr/bin/python3", str(READER), "sheet", PIPE, str(seconds)],
                                capture_output=True, text=True, timeout=seconds + 30)
        if result.returncode != 0:
            raise AssertionError("Calc cannot be read: %s" % (result.stderr.strip().splitlines() or ["?"])[-1])
        return dict(line.split(" ", 1) for line in result.stdout.splitlines())

    def stop(self):
        """Ends the office as File > Exit does; one that does not end in 15 s is killed."""
        if not self.pids():
            return
        subprocess.run(["/usr/bin/python3", str(READER), "quit", PIPE], capture_output=True, timeout=60)
        if not processes.wait_until(lambda: not self.pids(), 15):
            for pid in self.pids():
                try:
                    os.kill(pid, 9)
                except ProcessLookupError:
                    pass
            processes.wait_until(lambda: not self.pids(), 10)
        # A killed office leaves its pipe's socket behind.
        try:
            os.unlink("/tmp/OSL_PIPE_%d_%s" % (os.getuid(), PIPE))
        except FileNotFoundError:
            pass


def results_problems(cells, workbooks, sheets):
    """What is wrong with the sheet Output wrote: the headings, two markers (100, 50) and one
    sample, in the workbooks and sheets expected."""
    expected = {"workbooks": str(workbooks), "sheets": str(sheets), "A1": "text:Marker M.Mass",
                "B1": "text:Rf Value", "C1": "empty", "D1": "text:Sample M.Mass", "E1": "text:Rf Value",
                "F1": "empty", "A2": "number:100", "A3": "number:50", "A4": "empty", "C2": "empty",
                "C3": "empty", "D3": "empty", "E3": "empty"}
    problems = ['no "%s %s"' % (name, value) for name, value in expected.items() if cells.get(name) != value]
    problems += ["%s is not an Rf" % name for name in ("B2", "B3", "E2")
                 if not re.fullmatch(r"number:0\.[0-9]*", cells.get(name, ""))]
    if not re.fullmatch(r"number:[0-9.]*", cells.get("D2", "")):
        problems.append("D2 is not a mass")
    return problems


def wait_for_results(office, workbooks, sheets, what, seconds=60):
    """Reads the sheet until Output's results are in it whole (Output may still be writing)."""
    deadline = time.monotonic() + seconds
    while True:
        cells = office.sheet(max(deadline - time.monotonic(), 1))
        problems = results_problems(cells, workbooks, sheets)
        if not problems:
            return cells
        if time.monotonic() >= deadline:
            raise AssertionError("%s: %s (Calc holds %s)" % (what, "; ".join(problems), cells))
        time.sleep(0.5)
