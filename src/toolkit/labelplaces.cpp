// Where the labels of marks stand when marks lie close.
#include "toolkit/labelplaces.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace labelplaces {

std::vector<QRectF> crossBars(const QPointF& at)
{
    return {QRectF(at.x() - 5, at.y(), 11, 1), QRectF(at.x(), at.y() - 5, 1, 11)};
}

namespace {

// Two boxes that share more than an edge.
bool overlap(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// The point of the box nearest to p.
QPointF nearestOf(const QRectF& box, const QPointF& p)
{
    return {std::clamp(p.x(), box.left(), box.right()), std::clamp(p.y(), box.top(), box.bottom())};
}

struct Shift {
    QPointF by;
    double cost = 0;
};

// The places tried for a label of the size given, nearest first: down by whole label heights,
// in its own column and in columns to the right (a leader's length, then a label's width
// each), as far as there may be labels to pass. Never up: labels laid out top to bottom keep
// the order of their bands.
std::vector<Shift> shifts(const QSizeF& size, std::size_t labels)
{
    const double step = size.height() + 1;
    const double leader = 8;
    const int rows = static_cast<int>(std::min<std::size_t>(labels, 200)) + 1;
    std::vector<Shift> result;
    for (int column = 0; column <= 3; ++column) {
        const double dx = column == 0 ? 0 : leader + (column - 1) * (size.width() + 4);
        for (int row = 0; row <= rows; ++row) {
            const double dy = row * step;
            // A step across weighs as much as one down: a label stays near its band's height.
            result.push_back({QPointF(dx, dy), std::hypot(dx, dy) + (column > 0 ? 0.5 : 0.0)});
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const Shift& a, const Shift& b) { return a.cost < b.cost; });
    return result;
}

}  // namespace

std::vector<Place> place(const std::vector<Label>& labels, const std::vector<QRectF>& keepClear, const QRectF& bounds,
                         bool leftwards)
{
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].mark.y() < labels[b].mark.y(); });
    std::vector<Place> places(labels.size());
    std::vector<QRectF> placed;
    const auto free = [&](const QRectF& box) {
        if (!bounds.isNull() && !bounds.contains(box))
            return false;
        return std::none_of(placed.begin(), placed.end(), [&](const QRectF& b) { return overlap(box, b); }) &&
               std::none_of(keepClear.begin(), keepClear.end(), [&](const QRectF& b) { return overlap(box, b); });
    };
    for (const std::size_t i : order) {
        const Label& label = labels[i];
        Place& chosen = places[i];
        chosen.box = label.box;
        if (!free(label.box)) {
            // When no place is free, the label keeps its own.
            for (const Shift& shift : shifts(label.box.size(), labels.size())) {
                const QRectF box = label.box.translated(leftwards ? -shift.by.x() : shift.by.x(), shift.by.y());
                if (shift.by.isNull() || !free(box))
                    continue;
                chosen.box = box;
                chosen.moved = true;
                chosen.leader = QLineF(label.mark, nearestOf(box, label.mark));
                break;
            }
        }
        placed.push_back(chosen.box);
    }
    return places;
}

}  // namespace labelplaces
