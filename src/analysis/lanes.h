// The gel and its lanes, found from the picture between the range lines: the part of the
// picture that is gel, the comb's spacing, and every lane holding bands with its centre line.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/profile.h"

#include <QPointF>
#include <QRect>
#include <vector>

namespace analysis {

// A lane: its centre line down the picture and its width, in picture pixels. Across the picture
// a lane is measured as columns are counted: a lane over columns [x0, x1) has its centre at
// (x0 + x1) / 2 and its width x1 - x0; down the picture, rows are rows.
struct Lane {
    std::vector<QPointF> centre;  // (x, y) points on the lane's centre line, y ascending; at least one
    double width = 0;             // picture columns across the lane
    int number = 0;               // its place across the gel, 1 for the leftmost comb position; 0 unknown

    // x of the centre at row y: linear between points, the end points' x beyond them.
    double centreAt(double y) const;
    // The columns [x0, x1) the lane covers at row y.
    Strip stripAt(double y) const;
    // Whether picture pixel (x, y) (pixels centred on whole numbers) lies inside the lane: the
    // columns of stripAt(y).
    bool contains(double x, double y) const;
    // Columns the centre moves per row at row y (0 for a vertical lane).
    double slopeAt(double y) const;
};

// A vertical lane over picture columns [x0, x1), as a user draws one.
Lane straightLane(double x0, double x1);

struct GelLanes {
    QRect gel;                // the part of the picture that is gel holding lanes, within rows [y0, y1)
    std::vector<Lane> lanes;  // left to right, every lane that holds bands
    double pitch = 0;         // the comb's lane spacing in picture columns; 0 when not known
    double usualWidth = 0;    // the usual lane width in picture columns; 0 when no lane found
    // The lanes' common lean, picture columns their centres move a row down: the slant at which
    // the columns of the whole range stand sharpest, measured before any lane is judged to hold
    // bands; 0 when the range is too small to read.
    double lean = 0;
    bool darkBands = false;   // bands darker than the gel
    // The wells' row where it was seen: for each lane of `lanes`, the row below which its wells'
    // rim ends (no band lies above it); empty when the wells were not seen.
    std::vector<double> wellsEnd;
    // The least a band of this gel rises above its flanks (Peak::prominence): the grain of the
    // gel reaches that far in an empty lane; 0 when not known.
    double faintestBand = 0;
};

// The gel between rows y0 and y1 and its lanes.
GelLanes findGelLanes(const GelPicture& picture, int y0, int y1);

// Kept for existing callers: each lane's stripAt at the middle row (y0 + y1) / 2.
std::vector<Strip> findLanes(const GelPicture& picture, int y0, int y1);

}  // namespace analysis
