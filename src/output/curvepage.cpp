// The standard-curve page of the report.
#include "output/curvepage.h"

#include "calibration/bandmass.h"
#include "calibration/curvefigures.h"
#include "calibration/laddermasses.h"
#include "calibration/lanenumbers.h"
#include "calibration/modelmasses.h"
#include "calibration/models.h"
#include "calibration/ranges.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <QFileInfo>
#include <cmath>

namespace report {
namespace {

QString fileName(const QString& path)
{
    return path.isEmpty() ? kNone : QFileInfo(path).fileName();
}

QString rfText(const std::optional<double>& rf)
{
    return rf ? QString::number(*rf, 'f', 3) : kNone;
}

Row row(const QString& first, const QString& rf, const QString& error, const QString& last)
{
    return {{kFirstColumn, first}, {kRfColumn, rf}, {kErrorColumn, error}, {kLastColumn, last}};
}

}  // namespace


CurvePage curvePage(const MeasurementState& state, const QDateTime& printed, const QString& dataPath,
                    const QImage& plot, const gellanes::Lanes& lanes)
{
    CurvePage page;
    const calibration::ModelUse use = calibration::modelUse(state);
    const calibration::CurveFigures figures = calibration::curveFigures(state);

    QString model = QStringLiteral("検量モデル: ") + calibration::modelName(use.chosen);
    // Two ladders size the samples by the chosen model whatever the markers together allow.
    const std::optional<calibration::LadderPair> ladders = calibration::ladderPair(state, lanes);
    if (ladders)
        model += QStringLiteral("（2本のラダー: %1 と %2）")
                     .arg(calibration::laneName(ladders->firstLane), calibration::laneName(ladders->secondLane));
    else if (use.used != use.chosen)
        model += QStringLiteral("（計算は %1）").arg(calibration::modelName(use.used));
    page.above = {{{kHeadingPosition, kCurvePageHeading}},
                  {},
                  {{kTextPosition, QStringLiteral("印刷日時: ") + printed.toString(QStringLiteral("yyyy/MM/dd HH:mm"))}},
                  {{kTextPosition, QStringLiteral("画像: ") + fileName(state.fpath)}},
                  {{kTextPosition, QStringLiteral("データ: ") + fileName(dataPath)}},
                  {{kTextPosition, model}}};
    if (use.why && !ladders)
        page.above.append({{kTextPosition, *use.why}});
    page.above.append(Row{});
    if (figures.notDrawn)
        page.above.append({{kTextPosition, *figures.notDrawn}});
    else
        page.plot = plot;

    // The markers as the model sees them, one per List5 entry, when every one can be read.
    const QStringList& masses = state.List5.items();
    const bool markersRead = use.markers.size() == static_cast<std::size_t>(masses.size());
    const bool curveUsable = markersRead && !calibration::modelUnusable(use.used, use.markers);
    const std::optional<calibration::ModelCurve> curve =
        curveUsable ? std::optional(calibration::ModelCurve(use.used, use.markers)) : std::nullopt;
    const std::vector<calibration::LeaveOneOut> figuresOut =
        curve ? calibration::leaveOneOut(use.used, use.markers) : std::vector<calibration::LeaveOneOut>{};

    // The lane numbers, by List5 and List1 entry, when they are shown.
    const std::optional<calibration::BandLanes> numbers = calibration::bandLanes(lanes, state);
    const bool withLanes = numbers.has_value();
    const QStringList markerLanes = numbers ? numbers->markers : QStringList();
    const QStringList sampleLanes = numbers ? numbers->samples : QStringList();
    const auto withLane = [withLanes](Row printed, const QString& lane) {
        if (withLanes)
            printed.append({kLaneColumn, lane});
        return printed;
    };

    page.below.append(Row{});
    page.below.append(withLane(row(QStringLiteral("マーカー分子量"), QStringLiteral("Rf"), QStringLiteral("誤差 (%)"),
                                   QStringLiteral("1点抜き誤差 (%)")),
                               kLaneHeading));
    for (qsizetype i = 0; i < masses.size(); ++i) {
        QString error = kNone, out = kNone;
        if (curve) {
            const calibration::MarkerPoint& marker = use.markers[static_cast<std::size_t>(i)];
            if (const std::optional<calibration::ModelMass> mass = curve->at(marker.rf))
                error = signedPercentText((mass->mass - marker.mass) / marker.mass * 100);
            const calibration::LeaveOneOut& figure = figuresOut[static_cast<std::size_t>(i)];
            if (figure.errorPercent)
                out = signedPercentText(*figure.errorPercent);
            if (figure.extrapolated)
                out += QLatin1Char(' ') + kExtrapolated;
        }
        page.below.append(withLane(
            row(masses.at(i), rfText(numbertext::toDouble(state.List10.items().value(i))), error, out),
            markerLanes.value(i)));
    }

    page.below.append(Row{});
    // The line's range is its 95 % prediction interval, as masses; a curve through the
    // markers has none, and the larger leave-one-out error of the two markers around the
    // sample stands for it.
    const bool line = use.used == calibration::Model::Line;
    page.below.append(withLane(row(QStringLiteral("試料分子量"), QStringLiteral("Rf"),
                                   line ? kLineRangeHeading : kEstimateHeading, kExtrapolated),
                               kLaneHeading));
    const QStringList& samples = state.List1.items();
    for (qsizetype j = 0; j < samples.size(); ++j) {
        const std::optional<double> rf = numbertext::toDouble(state.List4.items().value(j));
        QString range = kNone, outside;
        if (curve && rf) {
            if (calibration::outsideMarkers(use.markers, *rf))
                outside = kExtrapolated;
            if (line) {
                if (const auto masses = calibration::linePredictionRange(use.markers, *rf)) {
                    const std::optional<QString> low = calibration::massText(masses->low);
                    const std::optional<QString> high = calibration::massText(masses->high);
                    if (low && high)
                        range = *low + QStringLiteral(" – ") + *high;
                }
            } else if (const auto percent = calibration::neighbourErrorPercent(use.markers, figuresOut, *rf)) {
                range = rangeText(*percent);
            }
        }
        page.below.append(withLane(row(samples.at(j), rfText(rf), range, outside), sampleLanes.value(j)));
    }
    return page;
}

}  // namespace report
