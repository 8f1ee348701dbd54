// The lane each band lies in, numbered as the user counts lanes.
#include "calibration/lanenumbers.h"

#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

namespace calibration {

// Turns a band's position texts into a lane index. laneNumbers runs it over parallel x and y lists
// and swaps the index for the lane's number across the gel, and bandLanes does that for markers
// and samples together.
std::optional<int> laneOfBand(const gellanes::Lanes& lanes, const QString& xText, const QString& yText)
{
    const std::optional<double> x = numbertext::toDouble(xText);
    if (!x || lanes.empty())
        return std::nullopt;
    // A y that is empty or does not read as a number reaches laneAt as nullopt, so only a bad x
    // costs the band its lane here.
    return lanes.laneAt(*x, yText.isEmpty() ? std::nullopt : numbertext::toDouble(yText));
}

QStringList laneNumbers(const gellanes::Lanes& lanes, const QStringList& xs, const QStringList& ys)
{
    QStringList numbers;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        // ys may be shorter than xs, as its empty default is; the missing entries count as no y.
        const std::optional<int> lane = laneOfBand(lanes, xs.at(i), i < ys.size() ? ys.at(i) : QString());
        // The empty entry for a band without a lane keeps the result aligned with xs by index.
        numbers << (lane ? QString::number(lanes.number(*lane)) : QString());
    }
    return numbers;
}

std::optional<BandLanes> bandLanes(const gellanes::Lanes& lanes, const MeasurementState& state)
{
    const BandLanes numbers{laneNumbers(lanes, state.List7.items(), state.List6.items()),
                            laneNumbers(lanes, state.List2.items(), state.List3.items())};
    // One marker without a lane withholds the samples' numbers too. Samples are not tested, so a
    // returned list may hold empty entries for them.
    if (numbers.markers.isEmpty() || numbers.markers.contains(QString()))
        return std::nullopt;
    return numbers;
}

QString laneName(int lane) { return QStringLiteral("レーン %1").arg(lane + 1); }

QString laneName(const gellanes::Lanes& lanes, int lane) { return QStringLiteral("レーン %1").arg(lanes.number(lane)); }

}  // namespace calibration
