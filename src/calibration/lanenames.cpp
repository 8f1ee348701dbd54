// The lanes' names wherever a lane is named.
#include "calibration/lanenames.h"

#include "calibration/lanenumbers.h"
#include "measurement/lanenamestext.h"
#include "measurement/measurementstate.h"

namespace calibration {

QString laneNameText(const std::optional<QString>& laneNames, const QString& laneNumber)
{
    const lanenamestext::LaneName name = lanenamestext::nameOf(laneNames, laneNumber);
    if (name.group.isEmpty())
        return name.name;
    return name.name + QStringLiteral("（%1）").arg(name.group);
}

QStringList withLaneNames(const QStringList& laneNumbers, const std::optional<QString>& laneNames)
{
    if (!laneNames)
        return laneNumbers;
    QStringList named;
    for (const QString& number : laneNumbers) {
        const QString name = laneNameText(laneNames, number);
        named << (name.isEmpty() ? number : number + QLatin1Char(' ') + name);
    }
    return named;
}

QString namedLane(const gellanes::Lanes& lanes, int lane, const std::optional<QString>& laneNames)
{
    const QString plain = laneName(lanes, lane);
    const lanenamestext::LaneName name = lanenamestext::nameOf(laneNames, QString::number(lanes.number(lane)));
    const QString shown = name.name.isEmpty() ? name.group : name.name;
    return shown.isEmpty() ? plain : plain + QStringLiteral("（%1）").arg(shown);
}

QString bandToolTip(const gellanes::Lanes& lanes, const MeasurementState& state, bool sample, int index)
{
    if (!state.laneNames)
        return {};
    const TextList& xs = sample ? state.List2 : state.List7;
    const TextList& ys = sample ? state.List3 : state.List6;
    if (index < 0 || index >= xs.ListCount() || index >= ys.ListCount())
        return {};
    const std::optional<int> lane = laneOfBand(lanes, xs.List(index), ys.List(index));
    if (!lane)
        return {};
    const QString number = QString::number(lanes.number(*lane));
    const QString name = laneNameText(state.laneNames, number);
    return name.isEmpty() ? QString() : QStringLiteral("レーン %1: %2").arg(number, name);
}

}  // namespace calibration
