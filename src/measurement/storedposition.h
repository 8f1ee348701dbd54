// A band's position as its lists keep it, read back as whole canvas pixels.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

namespace storedposition {

// The x and y texts converted to Integers, nearest and halves to even (12.5 gives 12,
// 13.5 gives 14); nullopt when either is not a number or does not fit.
std::optional<QPoint> highlightPosition(const QString& xText, const QString& yText);

}  // namespace storedposition
