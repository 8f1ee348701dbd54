// The standard-curve page of the report.
#include "output/curvepage.h"

#include "calibration/bandmass.h"
#include "calibration/curvefigures.h"
#include "calibration/laddermasses.h"
#include "calibration/lanenames.h"
#include "calibration/lanenumbers.h"
#include "calibration/modelmasses.h"
#include "calibration/models.h"
#include "calibration/ranges.h"
#include "measurement/doubtfulmarkers.h"
#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

#include <QFileInfo>
#include <cmath>

namespace report {
namespace {

// Lays out the standard-curve page as rows of texts at fixed print positions, above and below the
// plot. curvePage writes the heading block and the model, then works with two sets of figures:
// those of the state alone decide between the plot and the reason it is missing, and those
// computed with the lanes fill the tables. The marker rows pair List5 with List10 by index, the
// sample rows List1 with List4. Both tables are built with the same row helper, so headings and
// figures share their columns, and kNone fills in for a figure that is missing.
QString fileName(const QString& path)
{
    return path.isEmpty() ? kNone : QFileInfo(path).fileName();
}

// Three decimals with a point whatever the locale: 0.4567 is printed as 0.457.
QString rfText(const std::optional<double>& rf)
{
    return rf ? QString::number(*rf, 'f', 3) : kNone;
}

// Builds the four columns both tables have; the lane, when shown, is appended afterwards as a
// fifth.
Row row(const QString& first, const QString& rf, const QString& error, const QString& last)
{
    return {{kFirstColumn, first}, {kRfColumn, rf}, {kErrorColumn, error}, {kLastColumn, last}};
}

}  // namespace

Row markerTableHeading(bool withLanes)
{
    Row heading = row(QStringLiteral("マーカー分子量"), QStringLiteral("Rf"), QStringLiteral("誤差 (%)"),
                      QStringLiteral("1点抜き誤差 (%)"));
    if (withLanes)
        heading.append({kLaneColumn, kLaneHeading});
    return heading;
}

// The last column's heading is the very word that an extrapolated sample has in its cell there.
// The third heading must follow the model, since the figures under it are masses for the line and
// an estimate for a curve.
Row sampleTableHeading(bool line, bool withLanes)
{
    Row heading = row(QStringLiteral("試料分子量"), QStringLiteral("Rf"), line ? kLineRangeHeading : kEstimateHeading,
                      kExtrapolated);
    if (withLanes)
        heading.append({kLaneColumn, kLaneHeading});
    return heading;
}

// The order of the steps fixes the order of the printed rows, as rows are only ever appended.
CurvePage curvePage(const MeasurementState& state, const QDateTime& printed, const QString& dataPath,
                    const QImage& plot, const gellanes::Lanes& lanes)
{
    CurvePage page;
    const calibration::ModelUse use = calibration::modelUse(state);

    QString model = QStringLiteral("検量モデル: ") + calibration::modelName(use.chosen);
    // Two ladders size the samples by the chosen model whatever the markers together allow.
    const std::optional<calibration::LadderPair> ladders = calibration::ladderPair(state, lanes);
    // With two ladders the line names their lanes and leaves out the model actually used;
    // otherwise that model is added only when it differs from the chosen one.
    if (ladders)
        model += QStringLiteral("（2本のラダー: %1 と %2）")
                     .arg(calibration::laneName(lanes, ladders->firstLane),
                          calibration::laneName(lanes, ladders->secondLane));
    else if (use.used != use.chosen)
        model += QStringLiteral("（計算は %1）").arg(calibration::modelName(use.used));
    page.above = {{{kHeadingPosition, kCurvePageHeading}},
                  {},
                  {{kTextPosition, QStringLiteral("印刷日時: ") + printed.toString(QStringLiteral("yyyy/MM/dd HH:mm"))}},
                  {{kTextPosition, QStringLiteral("画像: ") + fileName(state.fpath)}},
                  {{kTextPosition, QStringLiteral("データ: ") + fileName(dataPath)}},
                  {{kTextPosition, model}}};
    // The reason belongs to the model for all markers together, which does not size the samples
    // when there are two ladders.
    if (use.why && !ladders)
        page.above.append({{kTextPosition, *use.why}});
    page.above.append(Row{});
    const calibration::CurveFigures figures = calibration::curveFigures(state);
    if (figures.notDrawn)
        page.above.append({{kTextPosition, *figures.notDrawn}});
    else
        page.plot = plot;

    // The figures of the model in use, each ladder's own with two ladders.
    const calibration::CurveFigures modelFigures = calibration::curveFigures(state, lanes);
    // Judged by the figures with lanes, apart from the plot's own check above, so the marker table
    // can have errors even when the plot is replaced by a reason.
    const bool drawn = !modelFigures.notDrawn;
    const QStringList& masses = state.List5.items();

    // The lane numbers, by List5 and List1 entry, when they are shown.
    const std::optional<calibration::BandLanes> numbers = calibration::bandLanes(lanes, state);
    // Lanes are shown for both tables or for neither; without them the two lists stay empty and
    // value(i) gives an empty text that withLane drops.
    const bool withLanes = numbers.has_value();
    const QStringList markerLanes = numbers ? calibration::withLaneNames(numbers->markers, state.laneNames) : QStringList();
    const QStringList sampleLanes = numbers ? calibration::withLaneNames(numbers->samples, state.laneNames) : QStringList();
    const auto withLane = [withLanes](Row printed, const QString& lane) {
        if (withLanes)
            printed.append({kLaneColumn, lane});
        return printed;
    };

    page.below.append(Row{});
    // Records the index of the heading about to be appended, so it must come before the append.
    // With five markers the headings are rows 1 and 8: a blank row, the heading, five markers, a
    // blank row, the next heading.
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append(markerTableHeading(withLanes));
    for (qsizetype i = 0; i < masses.size(); ++i) {
        QString error = kNone, out = kNone;
        // Entries of List5 beyond the computed markers still get a row, with kNone for both
        // errors.
        if (drawn && i < static_cast<qsizetype>(modelFigures.markers.size())) {
            // A curve through the markers gives each back: its error is the marker left out.
            const calibration::CurveMarker& marker = modelFigures.markers[static_cast<std::size_t>(i)];
            if (marker.fittedErrorPercent)
                error = signedPercentText(*marker.fittedErrorPercent);
            if (marker.leftOut.errorPercent)
                out = signedPercentText(*marker.leftOut.errorPercent);
            // Appended even when no leave-one-out error exists, in which case the cell reads kNone
            // followed by the word.
            if (marker.leftOut.extrapolated)
                out += QLatin1Char(' ') + kExtrapolated;
        }
        // A doubtful marker is printed with a question mark after its mass. An entry missing from
        // List10 yields an empty text instead of an access out of range.
        page.below.append(withLane(
            row(doubtfulmarkers::isDoubtful(state, int(i)) ? masses.at(i) + QStringLiteral("？") : masses.at(i), rfText(numbertext::toDouble(state.List10.items().value(i))), error, out),
            markerLanes.value(i)));
    }

    page.below.append(Row{});
    // The line's range is its 95 % prediction interval, as masses; a curve through the
    // markers has none, and the larger leave-one-out error of the two markers around the
    // sample stands for it.
    const bool line = modelFigures.model == calibration::Model::Line;
    page.belowHeadings.append(static_cast<int>(page.below.size()));
    page.below.append(sampleTableHeading(line, withLanes));
    const QStringList& samples = state.List1.items();
    // Computed samples carry their List1 index and need not cover the whole list, so they are
    // sorted into place first: one with index 2 goes to byIndex[2], and entries without figures
    // stay null. The pointers lead into modelFigures.samples, which must not change until the rows
    // are written.
    std::vector<const calibration::CurveSample*> byIndex(static_cast<std::size_t>(samples.size()), nullptr);
    for (const calibration::CurveSample& sample : modelFigures.samples)
        if (sample.index >= 0 && sample.index < samples.size())
            byIndex[static_cast<std::size_t>(sample.index)] = &sample;
    for (qsizetype j = 0; j < samples.size(); ++j) {
        const std::optional<double> rf = numbertext::toDouble(state.List4.items().value(j));
        QString range = kNone, outside;
        if (const calibration::CurveSample* sample = byIndex[static_cast<std::size_t>(j)]) {
            if (sample->extrapolated)
                outside = kExtrapolated;
            // The line's range takes precedence over the estimate. If either of its ends has no
            // mass text, the cell keeps kNone and does not fall back to the estimate.
            if (sample->lineRange) {
                const std::optional<QString> low = calibration::massText(sample->lineRange->low);
                const std::optional<QString> high = calibration::massText(sample->lineRange->high);
                if (low && high)
                    range = *low + QStringLiteral(" – ") + *high;
            } else if (sample->estimatePercent) {
                range = rangeText(*sample->estimatePercent);
            }
        }
        page.below.append(withLane(row(samples.at(j), rfText(rf), range, outside), sampleLanes.value(j)));
    }
    return page;
}

}  // namespace report
