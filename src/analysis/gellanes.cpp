// The lanes of the measurement's gel between its range lines.
#include "analysis/gellanes.h"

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

// A user's lane and a found one are the same lane when their edges lie within this many
// canvas pixels: the edges are kept as Single texts.
constexpr double kSameEdges = 0.01;

}  // namespace

double Lanes::pictureY(double canvasY) const
{
    return analysis::PixelMapping{paintedSize, pictureSize}.toPictureY(canvasY);
}

std::optional<int> Lanes::laneAt(double canvasX, std::optional<double> canvasY) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const double x = mapping.toPictureX(canvasX);
    const double y = canvasY ? mapping.toPictureY(*canvasY) : 0.5 * (top + bottom);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        // Picture pixels are centred on whole coordinates: a lane of columns [x0, x1) spans
        // x0 - 0.5 to x1 - 0.5.
        const double centre = lanes[i].centreAt(y) - 0.5;
        if (x >= centre - lanes[i].width / 2 && x < centre + lanes[i].width / 2)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QPolygonF Lanes::outline(int lane) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const analysis::Lane& shape = lanes.at(lane);
    // The rows where the centre line bends, and the ends.
    std::vector<double> rows{top - 0.5};
    for (const QPointF& point : shape.centre)
        if (point.y() > top - 0.5 && point.y() < bottom - 0.5)
            rows.push_back(point.y());
    rows.push_back(bottom - 0.5);
    QPolygonF left, right;
    for (const double row : rows) {
        const double centre = shape.centreAt(row) - 0.5;
        left << QPointF(mapping.toCanvasX(centre - shape.width / 2), mapping.toCanvasY(row));
        right << QPointF(mapping.toCanvasX(centre + shape.width / 2), mapping.toCanvasY(row));
    }
    std::reverse(right.begin(), right.end());
    return left + right;
}

double Lanes::middle(int lane, std::optional<double> canvasY) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const double y = canvasY ? mapping.toPictureY(*canvasY) : 0.5 * (top + bottom);
    return mapping.toCanvasX(lanes.at(lane).centreAt(y) - 0.5);
}

int Lanes::number(int lane) const
{
    const int number = lanes.at(lane).number;
    return number > 0 ? number : lane + 1;
}

analysis::Strip Lanes::strip(int lane) const { return lanes.at(lane).stripAt(0.5 * (top + bottom)); }

std::vector<lanetext::Edges> Lanes::edges() const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const double row = 0.5 * (top + bottom);
    std::vector<lanetext::Edges> result;
    for (const analysis::Lane& lane : lanes) {
        const double centre = lane.centreAt(row) - 0.5;
        // Kept to a thousandth of a canvas pixel, as a snapped click is.
        const auto rounded = [](double x) { return static_cast<float>(std::round(x * 1000) / 1000); };
        result.push_back({rounded(mapping.toCanvasX(centre - lane.width / 2)),
                          rounded(mapping.toCanvasX(centre + lane.width / 2))});
    }
    return result;
}

double Lanes::usualWidth() const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    double width = found.usualWidth;
    if (width <= 0 && !lanes.empty()) {
        std::vector<double> widths;
        for (const analysis::Lane& lane : lanes)
            widths.push_back(lane.width);
        std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
        width = widths[widths.size() / 2];
    }
    if (width <= 0)
        // Nothing to go by: 21 picture columns, as a click's own profile.
        width = 21;
    return width / mapping.pictureXPerCanvas();
}

analysis::Lane Lanes::laneAround(double canvasX) const
{
    const analysis::PixelMapping mapping{paintedSize, pictureSize};
    const double half = usualWidth() / 2;
    analysis::Lane lane = analysis::straightLane(mapping.toPictureX(canvasX - half) + 0.5,
                                                 mapping.toPictureX(canvasX + half) + 0.5);
    return lane;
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
    lanes.found = analysis::findGelLanes(picture, lanes.top, lanes.bottom);
    lanes.lanes = lanes.found.lanes;
    return lanes;
}

Lanes withUserLanes(const Lanes& found, const std::optional<QString>& userLanes)
{
    if (!userLanes || found.paintedSize.isEmpty())
        return found;
    const std::optional<std::vector<lanetext::Edges>> edges = lanetext::parse(*userLanes);
    if (!edges)
        return found;
    Lanes lanes = found;
    lanes.setByUser = true;
    lanes.lanes.clear();
    const analysis::PixelMapping mapping{found.paintedSize, found.pictureSize};
    const std::vector<lanetext::Edges> foundEdges = found.edges();
    const analysis::GelLanes& comb = found.found;
    const auto width = static_cast<float>(found.paintedSize.width());
    for (lanetext::Edges user : *edges) {
        // A lane is measured only where it lies on the canvas: an edge stored far off it would
        // make its profile as wide as the distance.
        user.x0 = std::max(user.x0, 0.0f);
        user.x1 = std::min(user.x1, width);
        if (user.x1 - user.x0 < lanetext::kNarrowest)
            continue;
        const auto same = std::find_if(foundEdges.begin(), foundEdges.end(), [&](const lanetext::Edges& edge) {
            return std::abs(edge.x0 - user.x0) <= kSameEdges && std::abs(edge.x1 - user.x1) <= kSameEdges;
        });
        if (same != foundEdges.end()) {
            lanes.lanes.push_back(found.lanes.at(std::size_t(same - foundEdges.begin())));
            continue;
        }
        analysis::Lane lane =
            analysis::straightLane(mapping.toPictureX(user.x0) + 0.5, mapping.toPictureX(user.x1) + 0.5);
        // Numbered by the comb: the found lane's number plus the lanes of the spacing between.
        lane.number = 0;
        if (comb.pitch > 0 && !comb.lanes.empty() && comb.lanes.front().number > 0) {
            const analysis::Lane& first = comb.lanes.front();
            const double row = 0.5 * (found.top + found.bottom);
            const double steps = (lane.centreAt(row) - first.centreAt(row)) / comb.pitch;
            lane.number = first.number + static_cast<int>(std::lround(steps));
        }
        lanes.lanes.push_back(std::move(lane));
    }
    // Numbers run strictly left to right, or the lanes are counted one by one.
    bool increasing = true;
    for (std::size_t i = 0; i < lanes.lanes.size(); ++i)
        if (lanes.lanes[i].number <= 0 || (i > 0 && lanes.lanes[i].number <= lanes.lanes[i - 1].number))
            increasing = false;
    if (!increasing)
        for (std::size_t i = 0; i < lanes.lanes.size(); ++i)
            lanes.lanes[i].number = static_cast<int>(i) + 1;
    return lanes;
}

}  // namespace gellanes
