// A band's position as its lists keep it, read back as whole canvas pixels.
#include "measurement/storedposition.h"

#include "toolkit/numbertext.h"

namespace storedposition {

std::optional<QPoint> highlightPosition(const QString& xText, const QString& yText)
{
    const auto x = numbertext::toDouble(xText);
    const auto y = numbertext::toDouble(yText);
    if (!x || !y)
        return std::nullopt;
    const auto ix = numbertext::toInteger(*x);
    const auto iy = numbertext::toInteger(*y);
    if (!ix || !iy)
        return std::nullopt;
    return QPoint(*ix, *iy);
}

}  // namespace storedposition
