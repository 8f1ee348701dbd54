// What the user set for band quantities, as one text.
#include "measurement/quantitytext.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace quantitytext {

namespace {

// Reads in the C locale, so the decimal point does not depend on the user's system. "0.5" gives
// 0.5; "0", "-1" and an empty text give none. isfinite() is needed for NaN too, which the <= 0
// test would let through.
std::optional<double> positive(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// Writes the fewest digits that read back as the same double, so a value survives text() and
// parse() unchanged.
QString number(double value) { return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

// Looks at the first three fields only; callers check the count themselves. "m:120:310.5" gives
// sample = false, x "120", y "310.5". The coordinates stay texts because the band is found again
// by the lists' own texts.
std::optional<BandPlace> placeOf(const QStringList& fields)
{
    if (fields.size() < 3 || (fields[0] != QLatin1String("m") && fields[0] != QLatin1String("s")) ||
        fields[1].isEmpty() || fields[2].isEmpty())
        return std::nullopt;
    return BandPlace{fields[0] == QLatin1String("s"), fields[1], fields[2]};
}

// x and y go in unescaped, so they must hold neither ':' nor ';', the separators parse() splits
// at.
QString placeText(const BandPlace& place)
{
    return (place.sample ? QStringLiteral("s:") : QStringLiteral("m:")) + place.x + QLatin1Char(':') + place.y;
}

// One bad value under a known key rejects the whole text, while an unknown key falls through the
// chain and is skipped. An empty text gives the default Settings.
std::optional<Settings> parse(const QString& text)
{
    Settings settings;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            return std::nullopt;
        // Cuts at the first '=' only; any later one stays in the value.
        const QString key = item.left(equals), value = item.mid(equals + 1);
        const QStringList fields = value.split(QLatin1Char(':'));
        if (key == QLatin1String("method")) {
            if (value != kBorders && value != kGaussians)
                return std::nullopt;
            settings.method = value;
        } else if (key == QLatin1String("ladder")) {
            // Starts a new LadderAmounts, so the ladder item must come before its ladderload and
            // ladderband items; a second one would drop those already read. "1%20kb" is decoded to
            // "1 kb".
            settings.ladder = LadderAmounts{QString::fromUtf8(QByteArray::fromPercentEncoding(value.toLatin1())), {}, {}};
        } else if (key == QLatin1String("ladderload")) {
            // The inner = is an assignment: it stores the load and tests it at once. The check of
            // settings.ladder has to come first, as the optional may be empty.
            if (!settings.ladder || !(settings.ladder->load = positive(value)))
                return std::nullopt;
        } else if (key == QLatin1String("ladderband")) {
            const std::optional<double> amount = fields.size() == 2 ? positive(fields[1]) : std::nullopt;
            if (!settings.ladder || !amount || fields[0].isEmpty())
                return std::nullopt;
            settings.ladder->amounts.emplace_back(fields[0], *amount);
        } else if (key == QLatin1String("load")) {
            settings.load = positive(value);
            if (!settings.load)
                return std::nullopt;
        } else if (key == QLatin1String("laneload")) {
            bool ok = false;
            // With a field count other than two, ok stays false and the item is refused. "3:0.5"
            // gives lane 3 with load 0.5.
            const int lane = fields.size() == 2 ? fields[0].toInt(&ok) : 0;
            const std::optional<double> load = fields.size() == 2 ? positive(fields[1]) : std::nullopt;
            if (!ok || lane < 1 || !load)
                return std::nullopt;
            settings.laneLoads.emplace_back(lane, *load);
        } else if (key == QLatin1String("pool")) {
            // The key is written only when pooling is on, so "pool=0" is refused, not read as off.
            if (value != QLatin1String("1"))
                return std::nullopt;
            settings.pooled = true;
        } else if (key == QLatin1String("reference")) {
            settings.reference = fields.size() == 3 ? placeOf(fields) : std::nullopt;
            if (!settings.reference)
                return std::nullopt;
        } else if (key == QLatin1String("standard")) {
            const std::optional<BandPlace> place = fields.size() == 4 ? placeOf(fields) : std::nullopt;
            const std::optional<double> amount = fields.size() == 4 ? positive(fields[3]) : std::nullopt;
            if (!place || !amount)
                return std::nullopt;
            settings.standards.push_back({*place, *amount});
        }
    }
    return settings;
}

// Writes the ladder before its load and amounts, the order parse() depends on, and leaves out what
// is not set. Loads and amounts must be positive and finite, or parse() will refuse the whole
// text.
QString text(const Settings& settings)
{
    QStringList items{QStringLiteral("method=") + settings.method};
    if (settings.ladder) {
        // Percent-encoding keeps ';', ':' and '=' in a name from being taken for separators, and
        // leaves pure ASCII, so Latin-1 loses nothing.
        items << QStringLiteral("ladder=") + QString::fromLatin1(settings.ladder->name.toUtf8().toPercentEncoding());
        if (settings.ladder->load)
            items << QStringLiteral("ladderload=") + number(*settings.ladder->load);
        for (const auto& [band, amount] : settings.ladder->amounts)
            items << QStringLiteral("ladderband=") + band + QLatin1Char(':') + number(amount);
    }
    if (settings.load)
        items << QStringLiteral("load=") + number(*settings.load);
    for (const auto& [lane, load] : settings.laneLoads)
        items << QStringLiteral("laneload=") + QString::number(lane) + QLatin1Char(':') + number(load);
    if (settings.pooled)
        items << QStringLiteral("pool=1");
    if (settings.reference)
        items << QStringLiteral("reference=") + placeText(*settings.reference);
    for (const Standard& standard : settings.standards)
        items << QStringLiteral("standard=") + placeText(standard.band) + QLatin1Char(':') + number(standard.amount);
    return items.join(QLatin1Char(';'));
}

}  // namespace quantitytext
