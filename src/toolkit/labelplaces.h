// Where the labels of marks stand when marks lie close: each label at its own place beside its
// mark when that is free, else moved to the nearest free place, with a leader line back to its
// mark; never over another label or over a mark kept clear.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace labelplaces {

// A mark's label: where it stands when nothing is in its way.
struct Label {
    QPointF mark;  // the point the label belongs to (a band's cross, a line's end)
    QRectF box;    // the label's own place
};

struct Place {
    QRectF box;
    bool moved = false;  // the label stands elsewhere than its own place
    QLineF leader;       // from the mark to the label, when moved
};

// A cross of bars from x - 5 to x + 5 and y - 5 to y + 5: its two bars, to be kept clear.
std::vector<QRectF> crossBars(const QPointF& at);

// The places of the labels, in their order: each, top to bottom, at its own place when that
// covers no label placed before it and nothing kept clear, else at the nearest place that does
// not (down by whole label heights, and to the right by columns of labels, so that the labels
// keep their marks' order), its leader drawn from its mark. Within bounds when given; columns to
// the left instead for labels that stand left of their marks (a scale's).
std::vector<Place> place(const std::vector<Label>& labels, const std::vector<QRectF>& keepClear,
                         const QRectF& bounds = {}, bool leftwards = false);

}  // namespace labelplaces
