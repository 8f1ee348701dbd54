// The lane each band lies in, numbered as the user counts lanes.
#include "calibration/lanenumbers.h"

#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

namespace calibration {

std::optional<int> laneOfBand(const gellanes::Lanes& lanes, const QString& xText)
{
    const std::optional<double> x = numbertext::toDouble(xText);
    if (!x || lanes.empty())
        return std::nullopt;
    return lanes.laneAt(*x);
}

QStringList laneNumbers(const gellanes::Lanes& lanes, const QStringList& xs)
{
    QStringList numbers;
    for (const QString& x : xs) {
        const std::optional<int> lane = laneOfBand(lanes, x);
        numbers << (lane ? QString::number(*lane + 1) : QString());
    }
    return numbers;
}

std::optional<BandLanes> bandLanes(const gellanes::Lanes& lanes, const MeasurementState& state)
{
    const BandLanes numbers{laneNumbers(lanes, state.List7.items()), laneNumbers(lanes, state.List2.items())};
    if (numbers.markers.isEmpty() || numbers.markers.contains(QString()))
        return std::nullopt;
    return numbers;
}

QString laneName(int lane) { return QStringLiteral("レーン %1").arg(lane + 1); }

}  // namespace calibration
