// Whether a mass typed at the marker prompt can enter the calibration.
#include "calibration/markermass.h"

#include "toolkit/numbertext.h"

#include <cmath>

namespace markermass {

std::optional<double> massValue(const QString& text)
{
    return numbertext::toDouble(text.normalized(QString::NormalizationForm_KC));
}

bool isPositiveMass(const QString& text)
{
    const auto value = massValue(text);
    return value && std::isfinite(*value) && *value > 0;
}

}  // namespace markermass
