// The lanes' names wherever the program names a lane: "レーン n（name）" in the windows and the
// report, the lane numbers' columns, and the tool tips of the result lists' entries.
#pragma once

#include "analysis/gellanes.h"

#include <QString>
#include <QStringList>
#include <optional>

struct MeasurementState;

namespace calibration {

// "CD 1（CD）", "CD 1", "（CD）" for the lane of a number's text ("2"); empty when it has no name.
QString laneNameText(const std::optional<QString>& laneNames, const QString& laneNumber);

// Lane numbers' texts with each named lane's name after its number: "2 CD 1（CD）"; unnamed
// lanes and empty texts as they are.
QStringList withLaneNames(const QStringList& laneNumbers, const std::optional<QString>& laneNames);

// "レーン 2（CD 1）" for a lane of the gel (0 for the leftmost), "レーン 2" when it has no name.
QString namedLane(const gellanes::Lanes& lanes, int lane, const std::optional<QString>& laneNames);

// The tool tip of a band's entry in the Sample (sample) or Marker list: "レーン 2: CD 1（CD）";
// empty when the band lies in no lane or its lane has no name.
QString bandToolTip(const gellanes::Lanes& lanes, const MeasurementState& state, bool sample, int index);

}  // namespace calibration
