// The migration range in numbers: a line through two clicks, the texts its list keeps,
// the range check of a marker click and the check of existing markers against a new line.
#include "canvas/migrationrange.h"

#include "toolkit/numbertext.h"

#include <algorithm>
#include <cmath>

namespace migrationrange {

// Does the straight-line arithmetic of the range, with y growing downwards and no state kept
// between calls. Two clicks become a slope and a constant, which are written out as list texts and
// evaluated at a marker's x to test its position or measure its distance. When a line is set anew,
// the markers' stored texts are read back and checked or measured against it.
std::optional<Line> lineThrough(float x1, float y1, float x2, float y2)
{
    const double ax = x1, ay = y1, bx = x2, by = y2;
    const double dx = bx - ax;
    // Written as a negated comparison so that a NaN difference is refused too; exactly 1 pixel
    // apart is accepted.
    if (!(std::fabs(dx) >= 1.0))
        return std::nullopt;
    // Clicks at (10, 30) and (30, 70) give slope 40 / 20 = 2 and constant (30 * 30 - 70 * 10) / 20
    // = 10. Swapping them flips every sign and leaves both results the same.
    return Line{(by - ay) / dx, (ay * bx - by * ax) / dx};
}

QStringList lineEntries(float x1, float y1, float x2, float y2, const Line& line)
{
    using numbertext::doubleText;
    using numbertext::singleText;
    return {singleText(x1), singleText(y1), singleText(x2), singleText(y2),
            doubleText(line.slope), doubleText(line.constant)};
}

MarkerClick checkMarkerClick(float x, float y, const Line& start, const Line& end)
{
    MarkerClick click;
    click.ystart = x * start.slope + start.constant;
    click.yend = x * end.slope + end.constant;
    // The click is a Single, so the lines are rounded alike, or a click right on a line could fall
    // outside by digits it cannot hold. The returned values stay unrounded.
    click.inside = static_cast<float>(click.ystart) <= y && y <= static_cast<float>(click.yend);
    return click;
}

std::optional<int> firstMarkerOutside(const QStringList& xs, const QStringList& ys,
                                      const Line& line, NewLine which)
{
    const int n = static_cast<int>(std::min(xs.size(), ys.size()));
    for (int i = 0; i < n; ++i) {
        const auto x = calibration::finiteEntry(xs, i);
        const auto y = calibration::finiteEntry(ys, i);
        if (!x || !y)
            continue;
        const double lineY = *x * line.slope + line.constant;
        // A marker exactly on the line fits: with the start line at 60, y = 60 passes and y = 59
        // is outside.
        const bool outside = which == NewLine::Start ? lineY > *y : lineY < *y;
        if (outside)
            return i;
    }
    return std::nullopt;
}

QStringList markerDistances(const QStringList& xs, const QStringList& ys,
                            const QStringList& distances, const Line& start)
{
    QStringList result = distances;
    const int n = static_cast<int>(std::min({xs.size(), ys.size(), distances.size()}));
    for (int i = 0; i < n; ++i) {
        const auto x = calibration::finiteEntry(xs, i);
        const auto y = calibration::finiteEntry(ys, i);
        if (!x || !y)
            continue;
        // The positions are texts of Singles, read back as a marker click gives them.
        const float clickX = static_cast<float>(*x), clickY = static_cast<float>(*y);
        const double ystart = clickX * start.slope + start.constant;
        result[i] = numbertext::doubleText(static_cast<double>(clickY) - ystart);
    }
    return result;
}

bool endLineBelowStart(const Line& start, const Line& end, const QList<float>& clickedXs)
{
    for (const float x : clickedXs)
        if (!(end.yAt(x) > start.yAt(x)))
            return false;
    return true;
}

}  // namespace migrationrange
