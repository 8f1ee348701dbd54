// The spreadsheet application Output writes into, as the few automation members it uses:
// attach to a running instance, start one, the active workbook, a new sheet or workbook,
// a cell. A member that fails returns false or no object; nothing is thrown, so that an
// implementation loaded at run time never throws across the library's edge.
#pragma once

#include <QString>
#include <memory>

namespace spreadsheet {

class Worksheet {
public:
    virtual ~Worksheet() = default;
    // Puts the text into the cell of the row and column (both counted from 1).
    virtual bool putCell(int row, int column, const QString& text) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    // A new worksheet of this workbook ("Sheets"."Add"), made the active one.
    virtual std::shared_ptr<Worksheet> addSheet() = 0;
    // The workbook's active worksheet.
    virtual std::shared_ptr<Worksheet> activeSheet() = 0;
};

class Application {
public:
    virtual ~Application() = default;
    // Shows the application's windows to the user ("Application"."Visible").
    virtual bool setVisible(bool visible) = 0;
    // The workbook the user works in; none when no workbook is open.
    virtual std::shared_ptr<Workbook> activeWorkbook() = 0;
    // A new workbook ("WorkBooks"."Add").
    virtual std::shared_ptr<Workbook> addWorkbook() = 0;
};

class Automation {
public:
    virtual ~Automation() = default;
    // The running instance; none when no instance runs.
    virtual std::shared_ptr<Application> attach() = 0;
    // A newly started instance; none when the application cannot be started.
    virtual std::shared_ptr<Application> start() = 0;
};

// Where no spreadsheet application can be reached: every attach and start fails.
class NoSpreadsheet : public Automation {
public:
    std::shared_ptr<Application> attach() override { return nullptr; }
    std::shared_ptr<Application> start() override { return nullptr; }
};

// The spreadsheet application of this system: LibreOffice Calc when the program was built
// with it and LibreOffice is installed, otherwise NoSpreadsheet. appDir is the folder of
// the executable, from which the LibreOffice module is found.
std::unique_ptr<Automation> systemSpreadsheet(const QString& appDir);

}  // namespace spreadsheet
