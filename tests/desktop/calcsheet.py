#!/usr/bin/python3
"""Reads LibreOffice Calc's sheet over UNO for the Output checks, and ends the office.

Looks into LibreOffice Calc for the Output check, over UNO (Debian's python3-uno, so Debian's
own /usr/bin/python3); run as a command of its own, so that a check never hangs on the office.

  sheet PIPE SECONDS
      Connects to the office listening on the pipe (trying for up to SECONDS), and prints the
      workbook the user sees: "workbooks N" (open spreadsheet documents), "sheets N" (of the
      current one), "active NAME" (the sheet shown), then one line per cell of A1:F5 of that
      sheet: "A1 text:Marker M.Mass", "A2 number:100", "C1 empty".
  quit PIPE
      Ends the office as its File > Exit does, discarding its documents.
"""
import sys
import time

import uno
from com.sun.star.connection import NoConnectException
from com.sun.star.table.CellContentType import EMPTY, TEXT, VALUE


def desktop(pipe, seconds):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + seconds
    while True:
        try:
            remote = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            return remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
        except NoConnectException:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.25)


def cell_text(cell):
    kind = cell.getType()
    if kind == EMPTY:
        return "empty"
    if kind == VALUE:
        return "number:%g" % cell.getValue()
    if kind == TEXT:
        return "text:" + cell.getString()
    return "formula:" + cell.getFormula()


def cmd_sheet(pipe, seconds):
    office = desktop(pipe, float(seconds))
    workbooks = 0
    components = office.getComponents().createEnumeration()
    while components.hasMoreElements():
        if components.nextElement().supportsService("com.sun.star.sheet.SpreadsheetDocument"):
            workbooks += 1
    print("workbooks", workbooks)
    document = office.getCurrentComponent()
    if document is None or not document.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
        print("sheets 0")
        return 0
    print("sheets", document.getSheets().getCount())
    sheet = document.getCurrentController().getActiveSheet()
    print("active", sheet.getName())
    for row in range(5):
        for column in range(6):
            print("%s%d %s" % ("ABCDEF"[column], row + 1, cell_text(sheet.getCellByPosition(column, row))))
    return 0


def cmd_quit(pipe):
    office = desktop(pipe, 5)
    components = office.getComponents().createEnumeration()
    while components.hasMoreElements():
        document = components.nextElement()
        document.setModified(False)
    try:
        office.terminate()
    except Exception:  # the connection goes with the office
        pass
    return 0


if __name__ == "__main__":
    commands = {"sheet": cmd_sheet, "quit": cmd_quit}
    sys.exit(commands[sys.argv[1]](*sys.argv[2:]))
