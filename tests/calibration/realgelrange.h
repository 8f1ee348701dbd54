// The migration range of a data file written for the real gel: level start and end lines
// across the whole canvas, as the measurement keeps them.
#pragma once

#include "measurement/measurementstate.h"
#include "toolkit/numbertext.h"

namespace realgel {

// Start and end lines at canvas rows start and end, from x 0 to the canvas's last column.
inline void setLevelRange(MeasurementState& m, double start, double end, int canvasWidth)
{
    const QString width = numbertext::singleText(static_cast<float>(canvasWidth - 1));
    const auto line = [&](double y) {
        const QString text = numbertext::singleText(static_cast<float>(y));
        return QStringList{"0", text, width, text, "0", numbertext::doubleText(y)};
    };
    m.List8.setItems(line(start));
    m.List9.setItems(line(end));
}

}  // namespace realgel
