// Print and Output: the one-page report on the printer the user chooses, and the results
// into the spreadsheet application, or into a CSV file when none can be reached or it did
// not take them.
#pragma once

#include "analysis/gellanes.h"
#include "output/spreadsheet.h"

#include <QDateTime>
#include <QImage>
#include <functional>
#include <memory>

class MeasurementDocument;
struct MeasurementState;
namespace toolkit { class Interaction; struct CommonDialog; }

namespace output {

class OutputCommands {
public:
    // What only the window can give them.
    struct Hooks {
        std::function<QImage()> canvasImage;       // the canvas at the size the picture was painted at
        std::function<double()> textHeightTwips;   // a line of text in the window's font
        std::function<QString()> dataFilePath;     // the data file last saved or opened, or empty
        std::function<const gellanes::Lanes&()> lanes;  // the gel's lanes, for the curve page
    };

    OutputCommands(const MeasurementDocument& document, toolkit::Interaction& ui,
                   toolkit::CommonDialog& csvDialog, Hooks hooks);

    void printReport();
    // Output: the spreadsheet application, else the CSV file.
    void ExportToSpreadsheet();
    // Writes the results into the worksheet (the workbook is not used); false when there is
    // no sheet or a cell was refused.
    bool sebdData2Excel(spreadsheet::Workbook* xlsBook, spreadsheet::Worksheet* xlsSheet);
    void SaveCsv();
    // The spreadsheet application Output writes into; by default the system's, found at the
    // first Output.
    void setSpreadsheet(std::unique_ptr<spreadsheet::Automation> automation);
    // The clock the report's curve page takes its date and time from; the system's by default.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    const MeasurementDocument& document_;
    const MeasurementState& st_;
    toolkit::Interaction& ui_;
    toolkit::CommonDialog& csvDialog_;
    Hooks hooks_;
    std::unique_ptr<spreadsheet::Automation> spreadsheet_;
    std::function<QDateTime()> clock_;
};

}  // namespace output
