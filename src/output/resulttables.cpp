// The results of measurement data files as tab-separated tables for the command line.
#include "output/resulttables.h"

#include "analysis/gelpicture.h"
#include "calibration/bandmass.h"
#include "calibration/curvefigures.h"
#include "calibration/fit.h"
#include "calibration/laddermasses.h"
#include "calibration/lanenumbers.h"
#include "calibration/modelmasses.h"
#include "calibration/quantities.h"
#include "datafile/datafileformat.h"
#include "datafile/storeddrawing.h"
#include "toolkit/picturetransform.h"
#include "toolkit/numbertext.h"
#include "toolkit/picture.h"

#include <QFile>
#include <QImageReader>
#include <QLocale>

namespace resulttables {
namespace {

const QChar kTab = QLatin1Char('\t');

QString figure(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'f', 2) : QString();
}

// The picture of the measurement: where the file names it, or its copy beside the data file;
// *path, the file it was read from.
QImage picture(const QString& dataPath, const QString& picturePath, QString* path)
{
    *path = picturePath;
    QImage image = toolkit::LoadPicture(picturePath);
    if (image.isNull()) {
        *path = datafile::copyPath(dataPath);
        image = toolkit::LoadPicture(*path);
    }
    return image;
}

// The markers as the models are compared over them: each of two ladder lanes, or all as one.
std::vector<std::vector<calibration::MarkerPoint>> ladders(const calibration::CurveFigures& figures)
{
    std::vector<std::vector<calibration::MarkerPoint>> result(figures.ladderNames.size() == 2 ? 2 : 1);
    for (const calibration::CurveMarker& m : figures.markers)
        result[m.secondLadder && result.size() == 2 ? 1 : 0].push_back(calibration::MarkerPoint{m.rf, m.mass});
    return result;
}

}  // namespace

std::unique_ptr<Measurement> readMeasurement(const QString& path, const PaintedSize& paintedSize, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return {};
    }
    return measurementFromBytes(file.readAll(), path, paintedSize, why);
}

std::unique_ptr<Measurement> measurementFromBytes(const QByteArray& bytes, const QString& path,
                                                  const PaintedSize& paintedSize, QString* why,
                                                  const LoadPicture& loadPicture)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::unique_ptr<Measurement>();
    };
    const std::optional<datafile::Contents> contents = datafile::readDataFile(bytes);
    if (!contents)
        return fail(QStringLiteral("not a MOBI-RUN data file"));
    const std::optional<datafile::StoredDrawing> drawing = datafile::storedDrawing(*contents);
    if (!drawing)
        return fail(QStringLiteral("the data file holds no measurement that can be read"));
    const auto size = datafile::storedWindowSize(*contents);
    if (!size)
        return fail(datafile::storedSizeProblem(*contents));

    auto measurement = std::make_unique<Measurement>();
    MeasurementState& st = measurement->state;
    datafile::applyContents(*contents, st);
    st.fwide2 = size->first;
    st.fheigh2 = size->second;
    for (const QString& reason : contents->unreadReasons)
        measurement->notes << QStringLiteral("次の項目は読めないため、使わずに読みました: ") + reason;
    measurement->unread = int(contents->unreadReasons.size());
    if (const QString repeated = datafile::repeatedItemsNotice(*contents); !repeated.isEmpty())
        measurement->notes << repeated;
    st.startslope = drawing->start.slope;
    st.startconst = drawing->start.constant;
    st.endslope = drawing->end.slope;
    st.endconst = drawing->end.constant;
    st.flag = kSamplePicking;

    // The lanes come from the picture; without it the masses are still those of the lists.
    QString picturePath;
    // Shown as the measurement shows it: turned, flipped and cropped as it was set.
    const QImage image = picturetransform::apply(loadPicture ? loadPicture(st.fpath) : picture(path, st.fpath, &picturePath),
                                                 picturetransform::of(st.pictureTransform));
    const QSize painted = picturetransform::shownSize(paintedSize ? paintedSize(st.fwide2, st.fheigh2) : QSize(),
                                                      image.size(), picturetransform::of(st.pictureTransform).keepAspect);
    if (!image.isNull() && !painted.isEmpty()) {
        measurement->pictureRead = true;
        auto gel = std::make_shared<const analysis::GelPicture>(image);
        measurement->lanes = gellanes::withUserLanes(gellanes::find(*gel, painted, st.List8.items(), st.List9.items()),
                                                    st.lanes);
        measurement->picture = std::move(gel);
        measurement->wasJpeg = !loadPicture && QImageReader(picturePath).format() == "jpeg";
    }
    return measurement;
}

void useModel(Measurement& measurement, calibration::Model model)
{
    MeasurementState& st = measurement.state;
    st.model = static_cast<std::uint8_t>(model);
    // As the window does when the model is chosen: the refit, then every sample's mass.
    if (st.List8.ListCount() != 6 || st.List9.ListCount() != 6)
        return;
    const calibration::MarkerFit fit = calibration::refit(st);
    calibration::SampleMasses samples = calibration::recomputeSamples(st, fit.calibration);
    calibration::applyModel(st, samples);
    calibration::applyTwoLadders(st, samples, measurement.lanes);
}

QString bandsHeader()
{
    return QStringList{"file", "kind", "lane", "x", "y", "rf", "mass", "model", "loo_percent", "low", "high", "note"}
        .join(kTab);
}

QStringList bandRows(const QString& file, const Measurement& measurement)
{
    const MeasurementState& st = measurement.state;
    const calibration::CurveFigures figures = calibration::curveFigures(st, measurement.lanes);
    const bool drawn = !figures.notDrawn;
    const std::optional<calibration::BandLanes> lanes = calibration::bandLanes(measurement.lanes, st);
    const QString model = calibration::modelKey(figures.model);
    QStringList rows;
    for (qsizetype i = 0; i < st.List5.items().size(); ++i) {
        QString loo, note;
        if (drawn && i < static_cast<qsizetype>(figures.markers.size())) {
            const calibration::CurveMarker& m = figures.markers[static_cast<std::size_t>(i)];
            loo = figure(m.leftOut.errorPercent);
            note = m.sizeDoubtful ? QStringLiteral("size doubtful")
                   : m.suspect    ? QStringLiteral("doubtful")
                   : m.leftOut.extrapolated ? QStringLiteral("extrapolated")
                                            : QString();
        }
        rows << QStringList{file,
                            QStringLiteral("marker"),
                            lanes ? lanes->markers.value(i) : QString(),
                            st.List7.items().value(i),
                            st.List6.items().value(i),
                            st.List10.items().value(i),
                            st.List5.items().value(i),
                            model,
                            loo,
                            {},
                            {},
                            note}
                    .join(kTab);
    }
    // The samples' places are their x list; a mass or Rf the lists lack stays empty.
    for (qsizetype j = 0; j < st.List2.items().size(); ++j) {
        QString low, high, note;
        for (const calibration::CurveSample& sample : figures.samples) {
            if (sample.index != j)
                continue;
            if (sample.lineRange) {
                low = calibration::massText(sample.lineRange->low).value_or(QString());
                high = calibration::massText(sample.lineRange->high).value_or(QString());
            }
            if (sample.extrapolated)
                note = QStringLiteral("extrapolated");
        }
        rows << QStringList{file,
                            QStringLiteral("sample"),
                            lanes ? lanes->samples.value(j) : QString(),
                            st.List2.items().value(j),
                            st.List3.items().value(j),
                            st.List4.items().value(j),
                            st.List1.items().value(j),
                            model,
                            {},
                            low,
                            high,
                            note}
                    .join(kTab);
    }
    return rows;
}

bool asksForQuantities(const Measurement& measurement) { return measurement.state.quantity.has_value(); }

bool fileAsksForQuantities(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<datafile::Contents> contents = datafile::readDataFile(file.readAll());
    return contents && contents->quantity;
}

QString quantityHeader()
{
    return QStringList{"volume", "percent_of_lane", "amount", "amount_loo_percent", "amount_low", "amount_high", "saturated"}
        .join(kTab);
}

calibration::QuantityTable quantitiesOf(const Measurement& measurement)
{
    return calibration::computeQuantities({
        .state = measurement.state,
        .lanes = measurement.lanes,
        .picture = measurement.picture.get(),
        .paintedSize = measurement.lanes.paintedSize,
        .ladder = std::nullopt,
        .wasJpeg = measurement.wasJpeg,
        .defaultMethod = quantitytext::kGaussians,
    });
}

QStringList bandRows(const QString& file, const Measurement& measurement, bool withQuantities)
{
    QStringList rows = bandRows(file, measurement);
    if (!withQuantities)
        return rows;
    if (!asksForQuantities(measurement)) {
        for (QString& row : rows)
            row += QString(7, kTab);
        return rows;
    }
    const calibration::QuantityTable table = quantitiesOf(measurement);
    // As the window writes its figures, with a period whatever the locale.
    const QLocale c = QLocale::c();
    const auto number = [&](const std::optional<double>& value, int decimals) {
        return value ? c.toString(*value, 'f', decimals) : QString();
    };
    for (qsizetype i = 0; i < rows.size() && i < qsizetype(table.bands.size()); ++i) {
        const calibration::QuantityBand& band = table.bands[std::size_t(i)];
        std::optional<double> amount = band.standardAmount, low, high;
        if (!amount && band.amount) {
            amount = band.amount->amount;
            low = band.amount->low;
            high = band.amount->high;
        }
        rows[i] += kTab + QStringList{number(band.volume ? std::optional(band.volume->volume) : std::nullopt, 0),
                                      number(band.percentOfLane, 1),
                                      number(amount, 1),
                                      number(band.leaveOneOutPercent, 1),
                                      number(low, 1),
                                      number(high, 1),
                                      band.volume ? QString::number(int(band.saturated)) : QString()}
                                      .join(kTab);
    }
    return rows;
}

QString modelsHeader()
{
    return QStringList{"file", "model", "loo_mean", "loo_max", "cross_lane_mean", "recommended"}.join(kTab);
}

QStringList modelRows(const QString& file, const Measurement& measurement)
{
    const calibration::CurveFigures figures = calibration::curveFigures(measurement.state, measurement.lanes);
    const calibration::ModelComparison comparison =
        figures.notDrawn ? calibration::ModelComparison{} : calibration::compareModels(ladders(figures));
    QStringList rows;
    for (const calibration::Model model : calibration::kModels) {
        std::optional<calibration::ModelFigures> own;
        for (const calibration::ModelFigures& f : comparison.models)
            if (f.model == model)
                own = f;
        // The pooled figures read where they are: an optional copied out of an optional leaves
        // an optimising compiler unsure they were ever set.
        QString mean, largest;
        if (own && own->pooled) {
            mean = figure(own->pooled->meanPercent);
            largest = figure(own->pooled->largestPercent);
        }
        rows << QStringList{file,
                            calibration::modelKey(model),
                            mean,
                            largest,
                            figure(own ? own->crossLanePercent : std::nullopt),
                            comparison.recommended == model ? QStringLiteral("1") : QStringLiteral("0")}
                    .join(kTab);
    }
    return rows;
}

}  // namespace resulttables
