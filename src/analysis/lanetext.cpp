// The lanes a user set, as the measurement keeps them.
#include "analysis/lanetext.h"

#include "toolkit/numbertext.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lanetext {

// Turns the text of user-set lanes into edge pairs and back, and edits such lists. The editing
// functions work on their own copy and return the result, which the caller must store. A lane
// index is a place in the list, and moved takes list neighbours for canvas neighbours, so lists
// must stay sorted left to right, as parse and added return them.
std::optional<std::vector<Edges>> parse(const QString& text)
{
    std::vector<Edges> lanes;
    // Splitting an empty text still gives one empty item, which the two-edge check below rejects,
    // as it does after a trailing semicolon.
    if (text.isEmpty())
        return lanes;
    for (const QString& lane : text.split(QLatin1Char(';'))) {
        const QStringList edges = lane.split(QLatin1Char(':'));
        if (edges.size() != 2)
            return std::nullopt;
        const std::optional<double> x0 = numbertext::toDouble(edges.at(0));
        const std::optional<double> x1 = numbertext::toDouble(edges.at(1));
        if (!x0 || !x1 || !std::isfinite(*x0) || !std::isfinite(*x1) || !(*x0 < *x1) || std::abs(*x0) > 1e6 ||
            std::abs(*x1) > 1e6)
            return std::nullopt;
        lanes.push_back({static_cast<float>(*x0), static_cast<float>(*x1)});
    }
    std::sort(lanes.begin(), lanes.end(), [](const Edges& a, const Edges& b) { return a.x0 < b.x0; });
    return lanes;
}

QString text(const std::vector<Edges>& lanes)
{
    QStringList items;
    for (const Edges& lane : lanes)
        items << numbertext::singleText(lane.x0) + QLatin1Char(':') + numbertext::singleText(lane.x1);
    return items.join(QLatin1Char(';'));
}

std::vector<Edges> added(std::vector<Edges> lanes, float x0, float x1)
{
    const Edges lane{std::min(x0, x1), std::max(x0, x1)};
    std::vector<Edges> result;
    for (Edges other : lanes) {
        // Drawing 10:20 drops 8:14 (middle 11) but cuts 4:12 (middle 8) to 4:10.
        const float middle = (other.x0 + other.x1) / 2;
        if (middle >= lane.x0 && middle <= lane.x1)
            continue;
        if (other.x1 > lane.x0 && other.x0 < lane.x0)
            other.x1 = lane.x0;
        if (other.x0 < lane.x1 && other.x1 > lane.x1)
            other.x0 = lane.x1;
        // A cut can leave a sliver: 9:10.5 becomes 9:10 and is dropped.
        if (other.x1 - other.x0 >= kNarrowest)
            result.push_back(other);
    }
    result.push_back(lane);
    std::sort(result.begin(), result.end(), [](const Edges& a, const Edges& b) { return a.x0 < b.x0; });
    return result;
}

std::vector<Edges> moved(std::vector<Edges> lanes, std::size_t lane, bool left, float x)
{
    if (lane >= lanes.size())
        return lanes;
    Edges& edges = lanes[lane];
    if (left) {
        // Without a neighbour, the limit is the largest position parse accepts.
        const float least = lane > 0 ? lanes[lane - 1].x1 : -1e6f;
        // std::clamp needs its lower bound no greater than its upper. With a neighbour ending at 9
        // and x1 at 10, both become 8: the least width wins over the neighbour.
        edges.x0 = std::clamp(x, std::min(least, edges.x1 - kNarrowest), edges.x1 - kNarrowest);
    } else {
        const float most = lane + 1 < lanes.size() ? lanes[lane + 1].x0 : 1e6f;
        edges.x1 = std::clamp(x, edges.x0 + kNarrowest, std::max(most, edges.x0 + kNarrowest));
    }
    return lanes;
}

std::vector<Edges> removed(std::vector<Edges> lanes, std::size_t lane)
{
    if (lane < lanes.size())
        lanes.erase(lanes.begin() + std::ptrdiff_t(lane));
    return lanes;
}

}  // namespace lanetext
