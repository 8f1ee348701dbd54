// Whether a mass typed at the marker prompt can enter the calibration.
#pragma once

#include <QString>
#include <optional>

namespace markermass {

// A positive, finite number in the user's locale (surrounding blanks allowed): only such
// a mass has the logarithm the calibration fits.
// Full-width digits, period and signs, as a Japanese input method types them, count as
// their ASCII forms; the text itself is kept as typed.
bool isPositiveMass(const QString& text);

// The number a mass text stands for, read the same way; nullopt when it is none.
std::optional<double> massValue(const QString& text);

}  // namespace markermass
