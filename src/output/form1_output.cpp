// Print and Output of the main window: the report, the spreadsheet export and its CSV fallback.
#include "app/form1.h"
#include "app/layout.h"
#include "datafile/datafileformat.h"
#include "output/csvexport.h"
#include "output/report.h"
#include "output/spreadsheetexport.h"
#include "toolkit/textfile.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QPrinter>

namespace {

const QString kPrintFailed = QStringLiteral("何らかの原因で印刷ができませんでした。");
const QString kCsvFailed = QStringLiteral("何らかの原因で、ファイルの保存を中断しました。");

// The height of a line of "---" in the window's font, in twips: what places the comment.
double textHeightTwips(const QWidget& window)
{
    return QFontMetrics(window.font()).height() * layout::kTwipsPerPixel;
}

}  // namespace

// The marker file was closed by the toolbar dispatch; nothing of the measurement changes.
void Form1::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // A report printed to a file is proposed under this name.
    printer.setDocName(QStringLiteral("MRReport"));
    if (!ui_.showPrinter(printer))
        return;
    const report::Content content{st_.List5.items(), st_.List1.items(), canvasImage(), commentText()};
    if (!report::paint(printer, content, textHeightTwips(*this)) ||
        printer.printerState() == QPrinter::Error)
        ui_.msgBox(kPrintFailed);
}

void Form1::output() { ExportToSpreadsheet(); }

void Form1::setSpreadsheet(std::unique_ptr<spreadsheet::Automation> automation)
{
    spreadsheet_ = std::move(automation);
}

void Form1::ExportToSpreadsheet()
{
    bool reached = false;
    {
        // Reaching or starting the office can take seconds.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        if (!spreadsheet_)
            spreadsheet_ = spreadsheet::systemSpreadsheet(st_.apppath);
        reached = spreadsheet::exportResults(
            *spreadsheet_, [this](spreadsheet::Workbook* book, spreadsheet::Worksheet* sheet) {
                sebdData2Excel(book, sheet);
            });
    }
    if (!reached)
        SaveCsv();
}

void Form1::sebdData2Excel(spreadsheet::Workbook* /*xlsBook*/, spreadsheet::Worksheet* xlsSheet)
{
    if (!xlsSheet)
        return;
    spreadsheet::fillWorksheet(
        *xlsSheet, {st_.List5.items(), st_.List10.items(), st_.List1.items(), st_.List4.items()});
}

void Form1::SaveCsv()
{
    CommonDialog3.initDir = st_.datapath;
    CommonDialog3.defaultExt = csvexport::kExtension;
    CommonDialog3.filter = QStringLiteral("*.csv|*.csv");
    if (CommonDialog3.fileName.isEmpty())
        CommonDialog3.fileName = csvexport::kDefaultName;
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, CommonDialog3);
    if (!choice)
        return;

    // Nothing is changed on the way into the file without the user knowing.
    const QString notice = datafile::storageNotice(st_, QString());
    if (!notice.isEmpty() && ui_.msgBox(notice, toolkit::vbOKCancel) != toolkit::vbOK)
        return;

    // Written whole or not at all: an existing file stays as it was when writing fails.
    const QByteArray bytes = csvexport::csvBytes(st_.List5.items(), st_.List10.items(),
                                                 st_.List1.items(), st_.List4.items(), choice->replacing);
    if (!textfile::writeFileAtomically(choice->path, bytes, nullptr))
        ui_.msgBox(kCsvFailed);
}
