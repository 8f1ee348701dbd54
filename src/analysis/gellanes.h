// The lanes of the measurement's gel between its range lines, in picture and canvas pixels:
// as found in the picture, or as the user set them, and the lane a canvas position lies in.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"
#include "analysis/lanetext.h"

#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gellanes {

struct Lanes {
    std::vector<analysis::Lane> lanes;  // picture pixels, left to right
    analysis::GelLanes found;           // as found in the picture: the gel, its comb and its lanes
    int top = 0;                        // picture rows the lanes were found over
    int bottom = 0;
    QSize paintedSize;                  // the canvas the positions belong to
    QSize pictureSize;
    bool setByUser = false;             // the lanes are the user's, not the ones found

    bool empty() const { return lanes.empty(); }
    int count() const { return static_cast<int>(lanes.size()); }
    // The lane (0 for the leftmost) under a canvas position; none between lanes. Without a
    // row, where the lanes cross the middle of the rows they were found over.
    std::optional<int> laneAt(double canvasX, std::optional<double> canvasY = std::nullopt) const;
    // The lane's outline on the canvas, from the start line's to the end line's rows.
    QPolygonF outline(int lane) const;
    // The canvas x of the lane's middle, at a canvas row or at the middle of the rows.
    double middle(int lane, std::optional<double> canvasY = std::nullopt) const;
    // The lane's number as the user counts lanes across the gel, empty places counted.
    int number(int lane) const;
    // The lane's columns at the middle of the rows, in the picture.
    analysis::Strip strip(int lane) const;
    // Every lane's edges at the middle of the rows, in canvas pixels, as the user edits them.
    std::vector<lanetext::Edges> edges() const;
    // The usual width of a lane in canvas pixels: the found lanes', else the lanes' own.
    double usualWidth() const;
    // A straight lane of the usual width centred on a canvas x, for a click where no lane is.
    analysis::Lane laneAround(double canvasX) const;
    // The picture's own picture row of a canvas row, and back.
    double pictureY(double canvasY) const;
};

// The lanes found between the start line (List8) and the end line (List9): none without both
// lines or a picture.
Lanes find(const analysis::GelPicture& picture, QSize paintedSize, const QStringList& startLine,
           const QStringList& endLine);

// The lanes as the user set them ("x0:x1;..." in canvas pixels) in place of the found ones. A
// lane the user left as it was found keeps its found shape (a slanted lane stays slanted);
// the others run straight down. Numbers follow the comb's spacing where it is known. A lane is
// taken only where it lies on the canvas: an edge beyond it is cut back to it, and a lane left
// narrower than lanetext::kNarrowest is left out.
Lanes withUserLanes(const Lanes& found, const std::optional<QString>& userLanes);

}  // namespace gellanes
