// The standard-curve page of the report: when and from which files it was printed, the
// calibration model, the marker table with the leave-one-out errors and the sample table.
#pragma once

#include "calibration/ranges.h"
#include "analysis/gellanes.h"
#include "output/report.h"

#include <QDateTime>
#include <QImage>
#include <QString>

struct MeasurementState;

namespace report {

// Printed where there is nothing: no data file saved or opened yet, a figure not computed.
inline const QString kNone = QStringLiteral("—");
inline const QString kCurvePageHeading = QStringLiteral("--------------- 検量線 ---------------");
inline const QString kExtrapolated = QStringLiteral("外挿");
// The heading of the samples' range: the line's prediction interval, or the estimate of a
// curve through the markers.
inline const QString kLineRangeHeading = QStringLiteral("95 % 予測区間");
inline const QString kEstimateHeading = QStringLiteral("目安");

// Where the tables' columns start (print positions).
constexpr int kFirstColumn = kTextPosition;
constexpr int kRfColumn = 21;
constexpr int kErrorColumn = 31;
constexpr int kLastColumn = 49;
// The lane number, printed only when every marker lies in a lane found (see bandLanes); clear
// of the leave-one-out column's heading, which is 13.3 cells wide.
constexpr int kLaneColumn = 63;
inline const QString kLaneHeading = QStringLiteral("レーン");

// The tables' heading rows: the markers', and the samples' with the line's or a curve's range,
// each ending with the lane's heading when lanes are shown.
Row markerTableHeading(bool withLanes);
Row sampleTableHeading(bool line, bool withLanes);

using calibration::rangeText;
using calibration::signedPercentText;

// The page of the measurement printed at the time given, its data file being dataPath
// (empty when there is none), with the plot of its standard curve (left out when the
// curve cannot be drawn, the reason printed instead). With the gel's lanes around every
// marker, each marker and sample row ends with its lane number, and markers in two ladder
// lanes are named as such.
CurvePage curvePage(const MeasurementState& state, const QDateTime& printed, const QString& dataPath,
                    const QImage& plot, const gellanes::Lanes& lanes = {});

}  // namespace report
