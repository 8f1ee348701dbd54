// The target, the loading control and the control group, as one text.
#include "measurement/loadingtext.h"

#include <QStringList>

namespace loadingtext {
namespace {

// A loading band's place is "m:x:y" or "s:x:y" exactly.
std::optional<quantitytext::BandPlace> placeOf(const QString& value)
{
    const QStringList fields = value.split(QLatin1Char(':'));
    if (fields.size() != 3)
        return std::nullopt;
    return quantitytext::placeOf(fields);
}

using quantitytext::placeText;

}  // namespace

std::optional<Settings> parse(const QString& text)
{
    Settings settings;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            return std::nullopt;
        const QString key = item.left(equals), value = item.mid(equals + 1);
        if (key == QLatin1String("target") || key == QLatin1String("control")) {
            const std::optional<quantitytext::BandPlace> place = placeOf(value);
            if (!place)
                return std::nullopt;
            (key == QLatin1String("target") ? settings.targets : settings.controls).push_back(*place);
        } else if (key == QLatin1String("total")) {
            if (value != QLatin1String("1"))
                return std::nullopt;
            settings.totalLane = true;
        } else if (key == QLatin1String("controlgroup")) {
            settings.controlGroup = QString::fromUtf8(QByteArray::fromPercentEncoding(value.toLatin1()));
        }
    }
    return settings;
}

std::optional<QString> text(const Settings& settings)
{
    if (settings.empty())
        return std::nullopt;
    QStringList items;
    for (const quantitytext::BandPlace& place : settings.targets)
        items << QStringLiteral("target=") + placeText(place);
    for (const quantitytext::BandPlace& place : settings.controls)
        items << QStringLiteral("control=") + placeText(place);
    if (settings.totalLane)
        items << QStringLiteral("total=1");
    if (settings.controlGroup)
        items << QStringLiteral("controlgroup=") + QString::fromLatin1(settings.controlGroup->toUtf8().toPercentEncoding());
    return items.join(QLatin1Char(';'));
}

}  // namespace loadingtext
