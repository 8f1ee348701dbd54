// Texts of numbers as the measurement lists keep them, and the conversions back.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace numbertext {

// General format of a Single: up to 7 significant digits, no leading blank,
// no trailing zeros, the decimal separator of the current locale.
QString singleText(float value);

// General format of a Double: up to 15 significant digits, otherwise as singleText.
QString doubleText(double value);

// The same texts with a period whatever the locale (the data file's number items).
QString doubleTextC(double value);

// A list text read back as a number: the decimal mark of the current locale or a period,
// never a group separator; nullopt when it is none.
std::optional<double> toDouble(const QString& text);
std::optional<float> toSingle(const QString& text);

// A number item of a file: period as separator, leading digit optional, exponent allowed.
std::optional<double> toDoubleC(const QString& text);

// Conversion to 16- and 32-bit integers: nearest, halves to even; nullopt on overflow.
std::optional<std::int16_t> toInteger(double value);
std::optional<std::int32_t> toLong(double value);

// Same, but 0 for a value that does not fit (used where a caller has checked already).
std::int16_t toIntegerOrZero(double value);

}  // namespace numbertext
