// The lanes of the measurement's gel between its range lines, in picture and canvas pixels,
// and the lane a canvas position lies in.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/profile.h"

#include <QRectF>
#include <QSize>
#include <QStringList>
#include <optional>
#include <vector>

namespace gellanes {

struct Lanes {
    std::vector<analysis::Strip> strips;  // picture columns, left to right
    int top = 0;                          // picture rows the lanes were found over
    int bottom = 0;
    QSize paintedSize;                    // the canvas the positions belong to
    QSize pictureSize;

    bool empty() const { return strips.empty(); }
    // The lane (0 for the leftmost) under a canvas x; none between lanes.
    std::optional<int> laneAt(double canvasX) const;
    // The lane's outline on the canvas, from the start line's to the end line's rows.
    QRectF outline(int lane) const;
    // The canvas x of the lane's middle.
    double middle(int lane) const;
};

// The lanes between the start line (List8) and the end line (List9): none without both
// lines or a picture.
Lanes find(const analysis::GelPicture& picture, QSize paintedSize, const QStringList& startLine,
           const QStringList& endLine);

}  // namespace gellanes
