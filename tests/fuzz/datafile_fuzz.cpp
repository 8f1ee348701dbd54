// Fuzz target: any bytes as a data file, through what Data open does with it (reading,
// the checks of what can be drawn, the drawing on a canvas) and then a sample click (the
// calibration fit, every sample's mass, their marks and the notice about them).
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
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QStandardPaths>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Session {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<toolkit::CanvasView> canvas;
};

Session* session = nullptr;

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<datafile::Contents> contents = datafile::readDataFile(bytes);
    if (!contents)
        return 0;
    (void)numbertext::toInteger(contents->height);
    (void)numbertext::toInteger(contents->width);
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
