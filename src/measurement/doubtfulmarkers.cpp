// The markers sized with doubt, as the measurement keeps them.
#include "measurement/doubtfulmarkers.h"

#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

namespace doubtfulmarkers {

QString key(const QString& x, const QString& y) { return x + QLatin1Char(':') + y; }

std::optional<QStringList> parse(const QString& text)
{
    if (text.isEmpty())
        return QStringList{};
    const QStringList keys = text.split(QLatin1Char(';'));
    for (const QString& each : keys) {
        const QStringList parts = each.split(QLatin1Char(':'));
        if (parts.size() != 2 || !numbertext::toDouble(parts[0]) || !numbertext::toDouble(parts[1]))
            return std::nullopt;
    }
    return keys;
}

std::optional<QString> text(const QStringList& keys)
{
    if (keys.isEmpty())
        return std::nullopt;
    return keys.join(QLatin1Char(';'));
}

namespace {

QStringList keysOf(const MeasurementState& st)
{
    return st.doubtfulMarkers ? parse(*st.doubtfulMarkers).value_or(QStringList{}) : QStringList{};
}

QString keyOf(const MeasurementState& st, int marker)
{
    return key(st.List7.List(marker), st.List6.List(marker));
}

}  // namespace

bool isDoubtful(const MeasurementState& st, int marker)
{
    if (!st.doubtfulMarkers || marker < 0 || marker >= st.List5.ListCount())
        return false;
    return keysOf(st).contains(keyOf(st, marker));
}

std::optional<QString> without(const MeasurementState& st, int marker)
{
    QStringList keys = keysOf(st);
    if (marker >= 0 && marker < st.List5.ListCount())
        keys.removeAll(keyOf(st, marker));
    return text(keys);
}

}  // namespace doubtfulmarkers
