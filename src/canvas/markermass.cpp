// Whether a mass typed at the marker prompt can enter the calibration.
#include "canvas/markermass.h"

#include "toolkit/numbertext.h"

#include <cmath>

namespace markermass {

bool isPositiveMass(const QString& text)
{
    const auto value = numbertext::toDouble(text);
    return value && std::isfinite(*value) && *value > 0;
}

}  // namespace markermass
