// Print and Output: the report, the spreadsheet export and its CSV fallback.
#include "output/outputcommands.h"

#include "measurement/measurementdocument.h"
#include "toolkit/interaction.h"
#include "datafile/datafileformat.h"
#include "output/csvexport.h"
#include "output/curvepage.h"
#include "output/lanenamecolumns.h"
#include "output/loadingpage.h"
#include "output/quantitypage.h"
#include "calibration/quantities.h"
#include "toolkit/picture.h"
#include <QImageReader>
#include "output/report.h"
#include "calibration/curvefigures.h"
#include "calibration/curveplot.h"
#include "output/spreadsheetexport.h"
#include "toolkit/textfile.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QPrinter>
#include <QSettings>
#include <optional>

namespace {

const QString kPrintFailed = QStringLiteral("何らかの原因で印刷ができませんでした。");
const QString kCsvFailed = QStringLiteral("何らかの原因で、ファイルの保存を中断しました。");
// The spreadsheet was reached but did not take the results whole.
const QString kNotFilled =
    QStringLiteral("表計算ソフトへの出力を完了できませんでした。CSV ファイルに保存しますか？");

const QString kCurvePageKey = QStringLiteral("report/curvePage");

// The standard curve as the curve page prints it: drawn at 800 by 600 with three pixels to
// each, sharp at the plot's printed size of 8000 by 6000 twips.
// The band quantities the report and the spreadsheet give, from the picture at its full depth.
calibration::QuantityTable quantitiesOf(const MeasurementState& state, const gellanes::Lanes& lanes,
                                        const analysis::GelPicture& picture)
{
    return calibration::computeQuantities({
        .state = state,
        .lanes = lanes,
        .picture = &picture,
        .paintedSize = lanes.paintedSize,
        .ladder = std::nullopt,
        .wasJpeg = QImageReader(state.fpath).format() == "jpeg",
        .defaultMethod = quantitytext::kGaussians,
    });
}

QImage curvePlot(const MeasurementState& state, const gellanes::Lanes& lanes)
{
    const calibration::CurveFigures figures = calibration::curveFigures(state, lanes);
    if (figures.notDrawn)
        return {};
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    font.setPixelSize(13);
    return curveplot::image(figures, QSize(800, 600), 3.0, font);
}

}  // namespace

namespace output {

OutputCommands::OutputCommands(const MeasurementDocument& document, toolkit::Interaction& ui,
                               toolkit::CommonDialog& csvDialog, Hooks hooks)
    : document_(document), st_(document.state()), ui_(ui), csvDialog_(csvDialog), hooks_(std::move(hooks))
{
}

// The marker file was closed by the toolbar dispatch; nothing of the measurement changes.
void OutputCommands::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // A report printed to a file is proposed under this name.
    printer.setDocName(QStringLiteral("MRReport"));
    // Whether the curve page is printed too is the user's choice of the last report.
    QSettings settings;
    bool withCurvePage = settings.value(kCurvePageKey, false).toBool();
    if (!ui_.showPrinter(printer, &withCurvePage))
        return;
    settings.setValue(kCurvePageKey, withCurvePage);
    const report::Content content{st_.List5.items(), st_.List1.items(), hooks_.canvasImage(),
                                  document_.comment()};
    std::optional<report::CurvePage> curvePage;
    if (withCurvePage) {
        const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
        const QString dataPath = hooks_.dataFilePath ? hooks_.dataFilePath() : QString();
        const gellanes::Lanes noLanes;
        const gellanes::Lanes& lanes = hooks_.lanes ? hooks_.lanes() : noLanes;
        curvePage = report::curvePage(st_, now, dataPath, curvePlot(st_, lanes), lanes);
        // The quantities, when the measurement asks for them, from the picture at its full depth.
        if (st_.quantity || st_.loading) {
            const analysis::GelPicture picture(toolkit::LoadPicture(st_.fpath));
            const calibration::QuantityTable quantities = quantitiesOf(st_, lanes, picture);
            if (st_.quantity)
                report::appendQuantityTable(*curvePage, quantities);
            // The target ÷ loading control, the fold changes and the groups', when a target is set.
            if (st_.loading)
                report::appendLoadingTable(*curvePage, calibration::computeLoading(quantities, st_, &picture, &lanes));
        }
        report::appendLaneNameTable(*curvePage, st_.laneNames);
    }
    if (!report::paint(printer, content, hooks_.textHeightTwips(), curvePage ? &*curvePage : nullptr) ||
        printer.printerState() == QPrinter::Error)
        ui_.msgBox(kPrintFailed);
}

void OutputCommands::setSpreadsheet(std::unique_ptr<spreadsheet::Automation> automation)
{
    spreadsheet_ = std::move(automation);
}

void OutputCommands::ExportToSpreadsheet()
{
    spreadsheet::ExportOutcome outcome;
    {
        // Reaching or starting the office can take seconds.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        if (!spreadsheet_)
            spreadsheet_ = spreadsheet::systemSpreadsheet(st_.apppath);
        outcome = spreadsheet::exportAndFill(
            *spreadsheet_, [this](spreadsheet::Workbook* book, spreadsheet::Worksheet* sheet) {
                return sebdData2Excel(book, sheet);
            });
    }
    if (!outcome.reached) {
        SaveCsv();
        return;
    }
    // Reached but not filled (no sheet, or a cell refused): the user has no results yet.
    if (!outcome.filled && ui_.msgBox(kNotFilled, toolkit::vbYesNoQuestion) == toolkit::vbYes)
        SaveCsv();
}

bool OutputCommands::sebdData2Excel(spreadsheet::Workbook* xlsBook, spreadsheet::Worksheet* xlsSheet)
{
    if (!xlsSheet)
        return false;
    if (!spreadsheet::fillWorksheet(
            *xlsSheet, {st_.List5.items(), st_.List10.items(), st_.List1.items(), st_.List4.items()}))
        return false;
    if (!xlsBook)
        return true;
    // The lanes' names, when the measurement has them, on a sheet of their own after the results.
    if (st_.laneNames) {
        const std::shared_ptr<spreadsheet::Worksheet> names = xlsBook->addSheet();
        if (!names || !spreadsheet::fillLaneNameSheet(*names, *st_.laneNames))
            return false;
    }
    // The target ÷ loading control and the fold changes, when a target is set, on one more.
    if (st_.loading) {
        const gellanes::Lanes noLanes;
        const gellanes::Lanes& lanes = hooks_.lanes ? hooks_.lanes() : noLanes;
        const analysis::GelPicture picture(toolkit::LoadPicture(st_.fpath));
        const calibration::QuantityTable quantities = quantitiesOf(st_, lanes, picture);
        const std::shared_ptr<spreadsheet::Worksheet> sheet = xlsBook->addSheet();
        if (!sheet || !spreadsheet::fillTableSheet(
                          *sheet, calibration::loadingTableLines(calibration::computeLoading(quantities, st_, &picture, &lanes))))
            return false;
    }
    return true;
}

void OutputCommands::SaveCsv()
{
    csvDialog_.initDir = st_.datapath;
    csvDialog_.defaultExt = csvexport::kExtension;
    csvDialog_.filter = QStringLiteral("*.csv|*.csv");
    if (csvDialog_.fileName.isEmpty())
        csvDialog_.fileName = csvexport::kDefaultName;
    const std::optional<toolkit::SaveChoice> choice = toolkit::chooseSavePath(ui_, csvDialog_);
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

}  // namespace output
