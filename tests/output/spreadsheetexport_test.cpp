// The export into the spreadsheet application against a scripted one: the four situations
// a user can be in, the cells and their order, a failing cell.
#include "fakespreadsheet.h"
#include "output/spreadsheetexport.h"

#include <gtest/gtest.h>

namespace {

// Two markers against three samples, so the two tables end on different rows. The mass "=1+1"
// shows that a text looking like a formula is handed over unchanged.
const spreadsheet::Results kResults{{"97.4", "66.2"}, {"0.25", "0.4125"},
                                    {"71.53", "=1+1", "8.83"}, {"0.38", "0.5", "0.9"}};

// The order matters, since the log is compared as a list: the four headings, then the markers row
// by row, mass before Rf, then the samples the same way.
const QStringList kCellCalls = {
    "Cells(1, 1) = Marker M.Mass", "Cells(1, 2) = Rf Value", "Cells(1, 4) = Sample M.Mass",
    "Cells(1, 5) = Rf Value",      "Cells(2, 1) = 97.4",     "Cells(2, 2) = 0.25",
    "Cells(3, 1) = 66.2",          "Cells(3, 2) = 0.4125",   "Cells(2, 4) = 71.53",
    "Cells(2, 5) = 0.38",          "Cells(3, 4) = =1+1",     "Cells(3, 5) = 0.5",
    "Cells(4, 4) = 8.83",          "Cells(4, 5) = 0.9"};

// The same cells keyed by row and column, both counted from 1. Column 3 stays empty between the
// two tables.
QMap<QPair<int, int>, QString> expectedCells()
{
    return {{{1, 1}, "Marker M.Mass"}, {{1, 2}, "Rf Value"}, {{1, 4}, "Sample M.Mass"}, {{1, 5}, "Rf Value"},
            {{2, 1}, "97.4"},          {{2, 2}, "0.25"},     {{3, 1}, "66.2"},          {{3, 2}, "0.4125"},
            {{2, 4}, "71.53"},         {{2, 5}, "0.38"},     {{3, 4}, "=1+1"},          {{3, 5}, "0.5"},
            {{4, 4}, "8.83"},          {{4, 5}, "0.9"}};
}

// Runs one export on the given office and passes on its result. The automation object lasts only
// for the call, while the office is shared with the test, which reads its log and workbooks
// afterwards.
bool runExport(const std::shared_ptr<fake::Office>& office, const spreadsheet::Results& results = kResults)
{
    fake::Automation automation(office);
    return spreadsheet::exportResults(automation, [&](spreadsheet::Workbook*, spreadsheet::Worksheet* sheet) {
        spreadsheet::fillWorksheet(*sheet, results);
    });
}

struct Situation {
    const char* name;
    bool installed, running, workbookOpen;
    QStringList callsBeforeCells;  // then the cells, then the final attach
    bool reached;                  // false: the CSV fallback runs
    size_t books;                  // workbooks afterwards
    QString sheetWithResults;      // in the active workbook; empty: no results anywhere
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Situation; without it a failing parameter is printed as raw bytes.
void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.name; }

class ExportSituation : public testing::TestWithParam<Situation> {};

}  // namespace

TEST_P(ExportSituation, CallsAndResults)
{
    const Situation& s = GetParam();
    auto office = std::make_shared<fake::Office>();
    office->installed = s.installed;
    office->running = s.running;
    if (s.workbookOpen)
        office->openBook();
    // Cleared after the set-up, so that the log holds only the calls of the export.
    office->log.clear();

    EXPECT_EQ(runExport(office), s.reached);

    QStringList expected = s.callsBeforeCells;
    // No cell may be written when the application was not reached, but the closing GetObject is
    // expected in every situation: without an installation the log reads GetObject, CreateObject,
    // GetObject.
    if (!s.sheetWithResults.isEmpty())
        expected += kCellCalls;
    expected << "GetObject";
    EXPECT_EQ(office->log, expected);
    // An assertion that stops the test, because the active workbook is dereferenced further down.
    ASSERT_EQ(office->books.size(), s.books);
    if (s.sheetWithResults.isEmpty())
        return;
    const fake::Book& book = *office->activeBook;
    ASSERT_EQ(book.active->name, s.sheetWithResults);
    EXPECT_EQ(book.active->cells, expectedCells());
    // The sheets that were there stay as they were.
    for (const auto& sheet : book.sheets) {
        // This matters where a workbook was already open: the results go to the added Sheet2, and
        // Sheet1 must still be empty.
        if (sheet != book.active) {
            EXPECT_TRUE(sheet->cells.isEmpty());
        }
    }
}

// An open workbook gets a new sheet, whereas a newly added workbook is filled on the sheet it
// already has active. Only an application started by the export is made visible. The names become
// part of the test names, so they may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Output, ExportSituation,
    testing::Values(
        Situation{"RunningWithAWorkbook", true, true, true,
                  {"GetObject", "ActiveWorkbook", "Sheets.Add"}, true, 1, "Sheet2"},
        Situation{"RunningWithoutAWorkbook", true, true, false,
                  {"GetObject", "ActiveWorkbook", "WorkBooks.Add", "ActiveSheet"}, true, 1, "Sheet1"},
        Situation{"InstalledNotRunning", true, false, false,
                  {"GetObject", "CreateObject", "Visible = 1", "ActiveWorkbook", "WorkBooks.Add", "ActiveSheet"},
                  true, 1, "Sheet1"},
        Situation{"NotInstalled", false, false, false, {"GetObject", "CreateObject"}, false, 0, ""}),
    [](const testing::TestParamInfo<Situation>& info) { return std::string(info.param.name); });

TEST(SpreadsheetExport, WithoutBandsOnlyTheHeadingsAreWritten)
{
    auto office = std::make_shared<fake::Office>();
    office->running = true;
    office->openBook();
    // The empty braces stand for Results without any bands and replace the default kResults.
    EXPECT_TRUE(runExport(office, {}));
    EXPECT_EQ(office->activeBook->active->cells,
              (QMap<QPair<int, int>, QString>{{{1, 1}, "Marker M.Mass"}, {{1, 2}, "Rf Value"},
                                              {{1, 4}, "Sample M.Mass"}, {{1, 5}, "Rf Value"}}));
}

// A failing cell ends the fill; the cells written so far stay and nothing is reported.
TEST(SpreadsheetExport, AFailingCellEndsTheFill)
{
    auto office = std::make_shared<fake::Office>();
    office->running = true;
    office->openBook();
    office->failCellAfter = 5;
    office->log.clear();
    // The result tells that the application was reached, not that all cells were written, so it
    // stays true here.
    EXPECT_TRUE(runExport(office));
    // Five cells succeed and the sixth call fails. The failing call is logged too, hence six calls
    // here but five stored cells below.
    EXPECT_EQ(office->log, QStringList({"GetObject", "ActiveWorkbook", "Sheets.Add"}) + kCellCalls.mid(0, 6) +
                               QStringList({"GetObject"}));
    EXPECT_EQ(office->activeBook->active->cells.size(), 5);
}

// The row counter is a 16-bit integer: the fill stops where it would overflow.
TEST(SpreadsheetExport, RowsStopAtTheCountersLimit)
{
    spreadsheet::Results results;
    // The masses are their own indexes, so a cell's text shows which entry landed in it. Entries
    // start on row 2, so the last of these would need row 32768, one more than a signed 16-bit
    // integer holds.
    for (int i = 0; i < 32767; ++i) {
        results.markerMass << QString::number(i);
        results.markerRf << QStringLiteral("0.5");
    }
    auto office = std::make_shared<fake::Office>();
    office->running = true;
    office->openBook();
    EXPECT_TRUE(runExport(office, results));
    const auto& cells = office->activeBook->active->cells;
    // Row r holds entry r - 2, so row 32767 is still filled, with entry 32765, and entry 32766 is
    // left out.
    EXPECT_EQ(cells.value({32767, 1}), QStringLiteral("32765"));
    EXPECT_EQ(cells.value({32767, 2}), QStringLiteral("0.5"));
    // The four headings and two cells on each of the rows 2 to 32767.
    EXPECT_EQ(cells.size(), 4 + 2 * 32766);
}
