// The lanes of the measurement's gel between its range lines.
#include "canvas/gellanes.h"

#include "analysis/lanes.h"
#include "toolkit/numbertext.h"

#include <algorithm>
#include <cmath>

namespace gellanes {
namespace {

// The rows a line's two clicked points span (entries 1 and 3 are their y).
std::optional<std::pair<double, double>> lineRows(const QStringList& line)
{
    if (line.size() != 6)
        return std::nullopt;
    const auto y1 = numbertext::toDouble(line.at(1));
    const auto y2 = numbertext::toDouble(line.at(3));
    if (!y1 || !y2)
        return std::nullopt;
    return std::pair{std::min(*y1, *y2), std::max(*y1, *y2)};
}

}  // namespace

std::optional<int> Lanes::laneAt(double canvasX) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const double x = mapping.toPictureX(canvasX);
    for (std::size_t i = 0; i < strips.size(); ++i)
        if (x >= strips[i].x0 - 0.5 && x < strips[i].x1 - 0.5)
            return static_cast<int>(i);
    return std::nullopt;
}

QRectF Lanes::outline(int lane) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const analysis::Strip& strip = strips.at(lane);
    const double left = mapping.toCanvasX(strip.x0 - 0.5);
    const double right = mapping.toCanvasX(strip.x1 - 0.5);
    const double top = mapping.toCanvasY(this->top - 0.5);
    const double bottom = mapping.toCanvasY(this->bottom - 0.5);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

double Lanes::middle(int lane) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const analysis::Strip& strip = strips.at(lane);
    return mapping.toCanvasX((strip.x0 + strip.x1 - 1) / 2.0);
}

Lanes find(const analysis::GelPicture& picture, QSize paintedSize, const QStringList& startLine,
           const QStringList& endLine)
{
    Lanes lanes;
    const auto start = lineRows(startLine);
    const auto end = lineRows(endLine);
    if (picture.isNull() || paintedSize.isEmpty() || !start || !end)
        return lanes;
    lanes.paintedSize = paintedSize;
    lanes.pictureSize = picture.size();
    const analysis::PixelMapping mapping{paintedSize, picture.size()};
    // From the start line's upper end to the end line's lower end: the whole run.
    lanes.top = std::clamp(static_cast<int>(std::floor(mapping.toPictureY(start->first))), 0, picture.height() - 1);
    lanes.bottom = std::clamp(static_cast<int>(std::ceil(mapping.toPictureY(end->second))) + 1, lanes.top + 1,
                              picture.height());
    lanes.strips = analysis::findLanes(picture, lanes.top, lanes.bottom);
    return lanes;
}

}  // namespace gellanes
