// Texts of numbers as the measurement lists keep them, and the conversions back.
#include "toolkit/numbertext.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace numbertext {
namespace {

// printf's %G gives exactly the general format: exponent form only for very large or
// very small magnitudes, trailing zeros removed; the exponent is written E+07 / E-05.
QString generalText(double value, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return QString::fromLatin1(buffer);
}

QString localized(QString text)
{
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// The texts the general format gives infinite values, read back as what they stand for.
std::optional<double> infinity(const QString& text)
{
    if (text == QLatin1String("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (text == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// A group separator is never part of a number: the program writes none, and "10.125"
// must not become 10125 where the period groups thousands.
std::optional<double> parse(QLocale locale, const QString& text)
{
    const QString trimmed = text.trimmed();
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (ok)
        return value;
    return infinity(trimmed);
}

}  // namespace

QString singleText(float value) { return localized(generalText(value, 7)); }
QString doubleText(double value) { return localized(generalText(value, 15)); }
QString doubleTextC(double value) { return generalText(value, 15); }

namespace {
// A plain decimal ("-12.5", "300"): read the same under every locale, as the period is
// either the locale's decimal mark or no part of its numbers (groups are rejected).
bool plainDecimal(QStringView text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digitsStart = i;
    while (i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9')
        ++i;
    if (i == digitsStart)
        return false;
    if (i == text.size())
        return true;
    if (text.at(i) != QLatin1Char('.'))
        return false;
    const qsizetype fractionStart = ++i;
    while (i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9')
        ++i;
    return i == text.size() && i > fractionStart;
}
}  // namespace

std::optional<double> toDouble(const QString& text)
{
    // Asking the system for its locale is what reading thousands of positions cost.
    if (plainDecimal(text))
        return parse(QLocale::c(), text);
    // The locale's own decimal mark, and the period whatever the locale: files made
    // under another locale read the same.
    if (const std::optional<double> value = parse(QLocale(), text))
        return value;
    return parse(QLocale::c(), text);
}

std::optional<float> toSingle(const QString& text)
{
    const auto value = toDouble(text);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<double> toDoubleC(const QString& text) { return parse(QLocale::c(), text); }

std::optional<std::int16_t> toInteger(double value)
{
    const double rounded = std::nearbyint(value);  // default rounding: halves to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int32_t> toLong(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::int16_t toIntegerOrZero(double value) { return toInteger(value).value_or(0); }

}  // namespace numbertext
