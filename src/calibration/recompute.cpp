// The recompute chain on the canvas: redraw, fit, sample masses, repaint of a record.
#include "calibration/recompute.h"

#include "calibration/bandmarks.h"
#include "calibration/bandmass.h"
#include "calibration/canvasredraw.h"
#include "calibration/fit.h"
#include "calibration/laddermasses.h"
#include "calibration/massnotice.h"
#include "calibration/modelmasses.h"
#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/interaction.h"
#include "toolkit/numbertext.h"

#include <QDir>

namespace calibration {

Recompute::Recompute(MeasurementDocument& document, toolkit::Interaction& ui, toolkit::CanvasImage& canvas,
                     std::function<void(std::int16_t, std::int16_t)> restorePaintedSize)
    : document_(document), ui_(ui), canvas_(canvas), restorePaintedSize_(std::move(restorePaintedSize))
{
    followRestored_ = QObject::connect(&document_, &MeasurementDocument::restored, &document_, [this] {
        if (!repaintFrom(document_.record()))
            tellRedrawFailed(QString());
    });
}

Recompute::~Recompute() { QObject::disconnect(followRestored_); }

bool Recompute::PaintGelPicture(const QString& path, QString* error)
{
    return paintPicture(path, document_.state().pictureTransform.value_or(QString()), error);
}

bool Recompute::paintPicture(const QString& path, const QString& transform, QString* error)
{
    const QImage stretched =
        pictureCache_.stretched(path, QSize(canvas_.ScaleWidth(), canvas_.ScaleHeight()), error, transform);
    if (stretched.isNull())
        return false;
    canvas_.copyPicture(stretched);
    canvas_.setFullPicture(pictureCache_.full(), pictureCache_.shownSize());
    return true;
}

void Recompute::PaintGelPicture(QImage picture, const QString& path,
                                const std::optional<toolkit::PictureStamp>& stamp)
{
    const QImage stretched = pictureCache_.keep(path, stamp, std::move(picture),
                                                QSize(canvas_.ScaleWidth(), canvas_.ScaleHeight()),
                                                document_.state().pictureTransform.value_or(QString()));
    canvas_.copyPicture(stretched);
    canvas_.setFullPicture(pictureCache_.full(), pictureCache_.shownSize());
}

const gellanes::Lanes& Recompute::lanes()
{
    const auto& full = canvas_.fullPicture();
    const MeasurementState& st = document_.state();
    const QStringList start = st.List8.items(), end = st.List9.items();
    // Without its picture or both lines there are no lanes; the lanes last found stay kept,
    // as a step that empties and refills the lists (Data open) gives them back unchanged.
    static const gellanes::Lanes none;
    if (!full || start.size() != 6 || end.size() != 6)
        return none;
    if (full != lanes_.picture.lock() || canvas_.paintedSize() != lanes_.paintedSize ||
        start != lanes_.startLine || end != lanes_.endLine) {
        lanes_.picture = full;
        lanes_.paintedSize = canvas_.paintedSize();
        lanes_.startLine = start;
        lanes_.endLine = end;
        lanes_.found = gellanes::find(*full, canvas_.paintedSize(), start, end);
        lanes_.user.reset();
        lanes_.lanes = lanes_.found;
    }
    // The user's lanes over the found ones: cheap, and taken anew whenever they change.
    if (st.lanes != lanes_.user) {
        lanes_.user = st.lanes;
        lanes_.lanes = gellanes::withUserLanes(lanes_.found, st.lanes);
    }
    return lanes_.lanes;
}

void Recompute::restorePaintedSize()
{
    restorePaintedSize_(document_.state().fwide2, document_.state().fheigh2);
}

bool Recompute::calculate()
{
    const MeasurementState& st = document_.state();
    // Kept to put back when the picture cannot be read again: the user keeps seeing the
    // measurement as it was.
    const toolkit::CanvasImage::Snapshot previousCanvas = canvas_.snapshot();

    restorePaintedSize_(st.fwide2, st.fheigh2);
    canvas_.Cls();

    QString error;
    if (!PaintGelPicture(st.fpath, &error)) {
        canvas_.restore(previousCanvas);
        redrawFailure_ = QDir::toNativeSeparators(st.fpath) + QLatin1Char('\n') + error;
        return false;
    }
    redrawFailure_.clear();

    canvasredraw::drawRangeLine(canvas_, st.List8);
    canvasredraw::drawRangeLine(canvas_, st.List9);
    canvasredraw::layOutLabels(canvas_, st.List5.items(), st.List6.items(), st.List7.items(), st.List1.items(),
                               st.List2.items(), st.List3.items());
    canvasredraw::drawMarkers(canvas_, st);

    document_.showButtonsAfter(toolbarset::Step::Redrawn);
    document_.setMode(kMarkerEntry);
    document_.clearHighlight();
    return true;
}

void Recompute::tellRedrawFailed(const QString& outcome)
{
    ui_.msgBox(QStringLiteral("画像ファイルを読み込めないため、画面を描き直せませんでした。\n%1\n%2")
                   .arg(redrawFailure_, outcome));
}

namespace {

// The fit kept in the measurement, as refit keeps it: nothing without markers.
MarkerFit keepFit(MeasurementDocument& document)
{
    const MarkerFit fit = markerFitOf(document.state());
    if (fit.status == FitStatus::NoMarkers)
        return fit;
    const Calibration calibration = fit.calibration.value_or(Calibration{});
    document.setMarkerFit(fit.rfTexts, fit.rf, fit.yspan, calibration.slope, calibration.constant);
    return fit;
}

}  // namespace

// Silent: every caller runs band next, and band tells the user what is wrong.
void Recompute::FitLine() { keepFit(document_); }

void Recompute::band()
{
    const MeasurementState& st = document_.state();
    // The refit FitLine does; its outcome also says whether the masses can be computed.
    const MarkerFit fit = keepFit(document_);
    SampleMasses samples =
        sampleMasses(st.List2.items(), st.List3.items(), st.List8.items(), st.List9.items(), fit.calibration);
    {
        QStringList masses, rfs;
        for (const SampleMass& sample : samples.samples) {
            masses.append(sample.massText);
            rfs.append(sample.rfText);
        }
        std::optional<MeasurementDocument::BandRange> last;
        if (samples.lastRange)
            last = MeasurementDocument::BandRange{samples.lastRange->ystart, samples.lastRange->yend,
                                                  samples.lastRange->yspan};
        document_.setSampleResults(masses, rfs, last);
    }
    // The chosen model's masses replace the line's where it can be used; markers in two
    // lanes are two ladders, and theirs replace both on an uneven gel.
    QStringList masses = st.List1.items();
    const bool model = applyModel(st, samples, masses).used != Model::Line;
    const bool ladders = applyTwoLadders(st, samples, lanes(), masses).has_value();
    if (model || ladders)
        document_.setSampleMasses(masses);

    // Labels set apart move as bands come and go: the canvas is painted anew around them.
    bool repainted = false;
    if (canvas_.labelsApart() && !st.fpath.isEmpty()) {
        const toolkit::CanvasImage::Snapshot before = canvas_.snapshot();
        canvas_.Cls();
        repainted = PaintGelPicture(st.fpath);
        // A picture that cannot be read again leaves the canvas as it was, the samples drawn over it.
        if (!repainted)
            canvas_.restore(before);
    }
    if (repainted) {
        QStringList texts, xs, ys;
        for (const SampleMass& sample : samples.samples) {
            texts.append(sample.massText);
            xs.append(sample.position ? numbertext::doubleText(sample.position->x()) : QString());
            ys.append(sample.position ? numbertext::doubleText(sample.position->y()) : QString());
        }
        canvasredraw::drawRangeLine(canvas_, st.List8);
        canvasredraw::drawRangeLine(canvas_, st.List9);
        canvasredraw::layOutLabels(canvas_, st.List5.items(), st.List6.items(), st.List7.items(), texts, xs, ys);
        canvasredraw::drawMarkers(canvas_, st);
        canvasredraw::drawSamples(canvas_, texts, xs, ys);
    } else {
        const toolkit::CanvasImage::Batch batch(canvas_);
        for (const SampleMass& sample : samples.samples) {
            if (!sample.position)
                continue;
            const double x = sample.position->x();
            const double y = sample.position->y();
            bandmarks::drawCross(canvas_, x, y, toolkit::kGreen);
            bandmarks::drawSampleLabel(canvas_, x, y, sample.massText);
        }
    }

    document_.showButtonsAfter(toolbarset::Step::MassesListed);

    if (const auto notice = massNotice(fit, st.List5.items(), samples))
        ui_.msgBox(*notice);
}

bool Recompute::canRepaintFrom(const MeasurementRecord& record)
{
    if (record.flag == kNoPicture || record.fpath.isEmpty())
        return true;
    const toolkit::CanvasImage::Snapshot previousCanvas = canvas_.snapshot();
    restorePaintedSize_(record.fwide2, record.fheigh2);
    QString error;
    // Read once here, the picture is kept for the repaint that follows.
    if (pictureCache_.stretched(record.fpath, QSize(canvas_.ScaleWidth(), canvas_.ScaleHeight()), &error,
                                record.pictureTransform.value_or(QString()))
            .isNull()) {
        canvas_.restore(previousCanvas);
        redrawFailure_ = QDir::toNativeSeparators(record.fpath) + QLatin1Char('\n') + error;
        return false;
    }
    return true;
}

bool Recompute::repaintFrom(const MeasurementRecord& record)
{
    const toolkit::CanvasImage::Snapshot previousCanvas = canvas_.snapshot();
    restorePaintedSize_(record.fwide2, record.fheigh2);
    canvas_.Cls();
    if (record.flag == kNoPicture || record.fpath.isEmpty())
        return true;
    QString error;
    if (!paintPicture(record.fpath, record.pictureTransform.value_or(QString()), &error)) {
        canvas_.restore(previousCanvas);
        redrawFailure_ = QDir::toNativeSeparators(record.fpath) + QLatin1Char('\n') + error;
        return false;
    }
    // In the order the steps drew them: the lines and the markers as the redraw does, then
    // every sample as the mass calculation does, with the text it is listed with.
    canvasredraw::drawRangeLine(canvas_, record.list(8));
    canvasredraw::drawRangeLine(canvas_, record.list(9));
    canvasredraw::layOutLabels(canvas_, record.list(5), record.list(6), record.list(7), record.list(1), record.list(2),
                               record.list(3));
    canvasredraw::drawMarkers(canvas_, record.list(5), record.list(6), record.list(7));
    canvasredraw::drawSamples(canvas_, record.list(1), record.list(2), record.list(3));
    return true;
}

}  // namespace calibration
