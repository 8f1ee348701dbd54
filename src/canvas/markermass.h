// Whether a mass typed at the marker prompt can enter the calibration.
#pragma once

#include <QString>

namespace markermass {

// A positive, finite number in the user's locale (surrounding blanks allowed): only such
// a mass has the logarithm the calibration fits.
bool isPositiveMass(const QString& text);

}  // namespace markermass
