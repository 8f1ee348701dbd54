// The migration range found from the picture.
#include "analysis/gelrange.h"

#include "analysis/profile.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace analysis {

// As the lane finder keeps it (lanes.cpp).
double wellsRim(int pictureHeight) { return 1 + 0.03 * pictureHeight; }

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Whether a row found for the wells lies inside the gel: between the lanes it keeps the gel's
// own level, as it does just below. An edge of the slab (bright, or the table beyond it) runs
// between the lanes too, at a level of its own; the faint rims of wells no sample was loaded in
// are far fainter than the bands.
bool insideGel(const GelPicture& picture, const GelLanes& lanes, const PictureLine& line, double rim)
{
    const int height = picture.size().height();
    std::vector<double> off;
    double contrast = 0;
    for (std::size_t i = 0; i + 1 < lanes.lanes.size(); ++i) {
        const double middle = 0.5 * (lanes.lanes[i].centreAt(line.at(0)) + lanes.lanes[i + 1].centreAt(line.at(0)));
        const double y = line.at(middle);
        const Strip left = lanes.lanes[i].stripAt(y), right = lanes.lanes[i + 1].stripAt(y);
        const int x0 = left.x1 + 1, x1 = right.x0 - 1;
        if (x1 - x0 < 2)
            continue;
        const int row = int(std::lround(y));
        // The row and the rows just above it: the gel goes on above its wells.
        const std::vector<double> at = picture.rowMeans(x0, x1, std::max(0, int(std::lround(y - rim))), row + 2);
        const std::vector<double> below =
            picture.rowMeans(x0, x1, int(std::lround(y + 2 * rim)), std::min(height, int(std::lround(y + 6 * rim))));
        if (at.empty() || below.empty())
            continue;
        const double ground = median(below);
        double farthest = 0;
        for (const double value : at)
            farthest = std::max(farthest, std::abs(value - ground));
        off.push_back(farthest);
        // The bands of the lane beside: how far a band stands out of the gel here.
        const std::vector<double> lane = picture.rowMeans(left.x0, left.x1, int(std::lround(y + rim)), height);
        for (const double value : lane)
            contrast = std::max(contrast, std::abs(value - ground));
    }
    return off.empty() || median(off) <= 0.15 * contrast;
}

}  // namespace

std::optional<PictureLine> findWellsLine(const GelPicture& picture, std::optional<double> above)
{
    const int height = picture.size().height();
    if (height < 16)
        return std::nullopt;
    // The lane finder sees the wells when the range starts just above them, as a user draws
    // it. Where that might be: just above every band the lanes show in the upper half of the
    // gel, looked at from the top down; the first row that shows wells is theirs.
    const GelLanes whole = findGelLanes(picture, 0, height - 1);
    std::set<int> starts;
    const int step = std::max(1, int(std::lround(0.005 * height)));
    for (const Lane& lane : whole.lanes)
        // The wells' rims are narrower than their lanes: every peak counts here, specks included.
        for (const Peak& peak : detectBands(picture, lane, 0, height - 1, &whole, nullptr, true))
            if (peak.centre < 0.5 * height)
                for (const double offset : {0.005, 0.01, 0.015, 0.02, 0.025, 0.03})
                    starts.insert(std::max(0, int(std::lround((peak.centre - offset * height) / step)) * step));
    const double rim = wellsRim(height);
    // The row the lane finder sees as the wells from the range's start, where it lies inside
    // the gel (and above `above`).
    const auto rowFrom = [&](int start) -> std::optional<PictureLine> {
        const GelLanes lanes = findGelLanes(picture, start, height - 1);
        if (lanes.wellsEnd.empty() || lanes.wellsEnd.size() != lanes.lanes.size())
            return std::nullopt;
        // The line through the wells' bottom over the lanes, least squares.
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t i = 0; i < lanes.lanes.size(); ++i) {
            const double y = lanes.wellsEnd[i] - rim;
            const double x = lanes.lanes[i].centreAt(y);
            n += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double spread = n * sxx - sx * sx;
        const double slope = spread > 1e-9 ? (n * sxy - sx * sy) / spread : 0;
        const PictureLine line{slope, (sy - slope * sx) / n};
        const bool clear = !above || std::all_of(lanes.lanes.begin(), lanes.lanes.end(), [&](const Lane& lane) {
            return line.at(lane.centreAt(*above)) < *above;
        });
        if (clear && insideGel(picture, lanes, line, rim))
            return line;
        return std::nullopt;
    };
    // The lane finder takes a row for the wells only from a start a little above its highest
    // end; a start a row or two lower may already cut into that row, and a row below it (the
    // wells' lower rims, say) takes its place. So where a start first shows a row, the rows
    // between it and the start before are tried first, from the top down: the first row of
    // wells the lane finder sees is theirs.
    std::optional<int> previous;
    for (const int start : starts) {
        if (above && start >= *above)
            break;
        if (const std::optional<PictureLine> row = rowFrom(start)) {
            for (int between = std::max({0, start - step + 1, previous ? *previous + 1 : 0}); between < start; ++between)
                if (const std::optional<PictureLine> higher = rowFrom(between))
                    return higher;
            return row;
        }
        previous = start;
    }
    return std::nullopt;
}

PictureLine endLineBelow(const GelPicture& picture, const std::vector<double>& bandRows)
{
    const int height = picture.size().height();
    const double lowest = bandRows.empty() ? height - 1 : *std::max_element(bandRows.begin(), bandRows.end());
    // The band's foot and the lane's ground beneath it stay inside the range.
    return PictureLine{0, std::min(lowest + 0.03 * height, double(height - 1))};
}

}  // namespace analysis
