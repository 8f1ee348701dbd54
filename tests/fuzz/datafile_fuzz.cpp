// Fuzz target: any bytes as a data file, through what Data open does with it (reading,
// the checks of what can be drawn, the drawing on a canvas) and then a sample click (the
// calibration fit, every sample's mass, their marks and the notice about them); through the
// command line's tables (the lanes on a gel picture, the bands with their quantities, the
// models compared, a model chosen); and through Save again, whose bytes must read back to the
// same optional items.
//
// It calls the functions the main window's Data open and sample click call rather than
// driving the window itself, which resizes and repaints for every file and manages a few
// dozen files a second; this way the run reaches hundreds of thousands of files.
#include "calibration/bandmarks.h"
#include "calibration/bandmass.h"
#include "calibration/fit.h"
#include "calibration/massnotice.h"
#include "datafile/datafileformat.h"
#include "datafile/storeddrawing.h"
#include "measurement/measurementstate.h"
#include "output/resulttables.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QStandardPaths>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Session {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<toolkit::CanvasView> canvas;
    QImage gel;  // the picture every measurement of the tables is read with
};

Session* session = nullptr;

// A small gel: four dark lanes of three bands each on a light background.
QImage smallGel()
{
    QImage gel(160, 120, QImage::Format_Grayscale8);
    gel.fill(230);
    QPainter painter(&gel);
    for (int lane = 0; lane < 4; ++lane)
        for (int band = 0; band < 3; ++band)
            painter.fillRect(12 + lane * 38, 20 + band * 30 + lane * 3, 24, 4, QColor(40, 40, 40));
    return gel;
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Saved again, the file reads back to the optional items it was read with: none lost, none
// changed (the unusable ones kept as they were).
void expectSavedAgainTheSame(const datafile::Contents& contents)
{
    MeasurementState st;
    datafile::applyContents(contents, st);
    const auto size = datafile::storedWindowSize(contents);
    if (!size)
        return;
    st.fwide2 = size->first;
    st.fheigh2 = size->second;
    // A value that holds a double quote is stored with a full-width one (as the lists are).
    for (const std::optional<QString>* value : {&contents.lanes, &contents.quantity})
        if (*value && (*value)->contains(QLatin1Char('"')))
            return;
    const std::optional<datafile::Contents> again =
        datafile::readDataFile(datafile::dataFileBytes(st, contents.fpath, QString()));
    if (!again)
        fail("a data file saved again does not read back");
    if (again->model != contents.model || again->lanes != contents.lanes || again->quantity != contents.quantity ||
        again->unreadItems != contents.unreadItems || again->unreadReasons != contents.unreadReasons) {
        const auto said = [](const datafile::Contents& c) {
            QByteArray text = "model " + QByteArray::number(c.model) + " lanes " + c.lanes.value_or("-").toUtf8() +
                              " quantity " + c.quantity.value_or("-").toUtf8() + " reasons " +
                              c.unreadReasons.join(" | ").toUtf8() + " unread";
            for (const auto& [item, bytes] : c.unreadItems)
                text += " " + QByteArray::number(int(item)) + "=" + bytes.toHex();
            return text;
        };
        std::fprintf(stderr, "read:  %s\nagain: %s\n", said(contents).constData(), said(*again).constData());
        fail("a data file saved again reads back with other optional items");
    }
}

// The command line's tables of the file, as --bands and --models print them.
void printTables(const QByteArray& bytes)
{
    QString why;
    const std::unique_ptr<resulttables::Measurement> measurement = resulttables::measurementFromBytes(
        bytes, QStringLiteral("fuzz.mrd"), datafile::paintedCanvasPixels, &why,
        [](const QString&) { return session->gel; });
    if (!measurement)
        return;
    (void)resulttables::bandRows(QStringLiteral("fuzz.mrd"), *measurement, true);
    (void)resulttables::modelRows(QStringLiteral("fuzz.mrd"), *measurement);
    resulttables::useModel(*measurement, calibration::Model::Southern);
    (void)resulttables::bandRows(QStringLiteral("fuzz.mrd"), *measurement, false);
}

// One click between the lines of the usual fixtures, one at the canvas's corner.
constexpr float kClicks[][2] = {{150, 120}, {0, 0}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
    session = new Session;
    session->app = std::make_unique<QApplication>(*argc, *argv);
    // The canvas of a main window of the design size.
    session->canvas = std::make_unique<toolkit::CanvasView>();
    session->canvas->resize(420, 320);
    session->canvas->show();
    session->gel = smallGel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<datafile::Contents> contents = datafile::readDataFile(bytes);
    if (!contents)
        return 0;
    (void)datafile::storedSizeProblem(*contents);
    (void)datafile::unreadItemsMessage(QStringLiteral("fuzz.mrd"), *contents);
    (void)datafile::repeatedItemsNotice(*contents);
    expectSavedAgainTheSame(*contents);
    printTables(bytes);
    const std::optional<datafile::StoredDrawing> drawing = datafile::storedDrawing(*contents);
    if (!drawing)
        return 0;

    // Data open: the measurement from the file, drawn from its stored texts.
    MeasurementState st;
    st.fpath = contents->fpath;
    for (int number = 1; number <= 11; ++number)
        st.list(number).setItems(contents->list(number));
    st.fitconst = contents->fitconst;
    st.fitslope = contents->fitslope;
    st.startslope = drawing->start.slope;
    st.startconst = drawing->start.constant;
    st.endslope = drawing->end.slope;
    st.endconst = drawing->end.constant;

    toolkit::CanvasImage& canvas = session->canvas->image();
    canvas.Cls();
    for (const datafile::StoredLine* line : {&drawing->start, &drawing->end})
        canvas.line(line->x1, line->y1, line->x2, line->y2, toolkit::kRed);
    for (const datafile::StoredBand& marker : drawing->markers)
        bandmarks::drawMarker(canvas, marker.x, marker.y, marker.mass);
    for (const datafile::StoredBand& sample : drawing->samples) {
        bandmarks::drawCross(canvas, sample.x, sample.y, toolkit::kGreen);
        bandmarks::drawSampleLabel(canvas, sample.x, sample.y, sample.mass);
    }

    // Sample clicks, with at least two markers, as in sample picking.
    if (st.List5.ListCount() < 2)
        return 0;
    for (const auto& click : kClicks) {
        bandmarks::drawCross(canvas, click[0], click[1], toolkit::kGreen);
        st.List2.AddItem(numbertext::singleText(click[0]));
        st.List3.AddItem(numbertext::singleText(click[1]));
        calibration::refit(st);
        const calibration::MarkerFit fit = calibration::refit(st);
        const calibration::SampleMasses samples = calibration::recomputeSamples(st, fit.calibration);
        for (const calibration::SampleMass& sample : samples.samples) {
            if (!sample.position)
                continue;
            bandmarks::drawCross(canvas, sample.position->x(), sample.position->y(), toolkit::kGreen);
            bandmarks::drawSampleLabel(canvas, sample.position->x(), sample.position->y(),
                                       sample.massText);
        }
        (void)calibration::massNotice(fit, st.List5.items(), samples);
    }
    return 0;
}
