// The migration range in numbers: a line through two clicks, the texts its list keeps,
// the range check of a marker click and the check of existing markers against a new line.
#pragma once

#include "calibration/fit.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace migrationrange {

using calibration::Line;

// y = slope * x + constant through two clicked points, in either order. Two clicks less
// than a canvas pixel apart in x make a vertical line, which has no slope: nullopt.
std::optional<Line> lineThrough(float x1, float y1, float x2, float y2);

// The six entries of List8 or List9: x1, y1, x2, y2 as texts of Singles, then the slope
// and the constant as texts of Doubles.
QStringList lineEntries(float x1, float y1, float x2, float y2, const Line& line);

// Both lines at the x of a marker click, and whether the click lies between them (the
// line values rounded to Single first, both lines included).
struct MarkerClick {
    bool inside = false;
    double ystart = 0;
    double yend = 0;
};
MarkerClick checkMarkerClick(float x, float y, const Line& start, const Line& end);

// Which new line the markers are checked against when the range is re-set: every
// marker must lie on or below a start line and on or above an end line.
enum class NewLine { Start, End };

// The first marker (x and y texts as List7 and List6 keep them) on the wrong side of
// the new line; nullopt when all of them fit. A position that is not a number cannot
// be checked and is passed over.
std::optional<int> firstMarkerOutside(const QStringList& xs, const QStringList& ys,
                                      const Line& line, NewLine which);

// The markers' distances below a new start line, as List11 keeps them: for every marker
// y - (x * slope + constant), as measured when a marker is entered. An entry whose
// position is not a number keeps its old distance.
QStringList markerDistances(const QStringList& xs, const QStringList& ys,
                            const QStringList& distances, const Line& start);

// Whether an end line lies below the start line wherever the range was clicked: at the
// x of each of the four clicked points the end line must be lower (larger y) than the
// start line, or no band could lie between them.
bool endLineBelowStart(const Line& start, const Line& end, const QList<float>& clickedXs);

}  // namespace migrationrange
