// The migration range found from the picture.
#include "analysis/gelrange.h"

#include "analysis/profile.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace analysis {

// As the lane finder keeps it (lanes.cpp).
double wellsRim(int pictureHeight) { return 1 + 0.03 * pictureHeight; }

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
        for (const Peak& peak : detectBands(picture, lane, 0, height - 1, &whole))
            if (peak.centre < 0.5 * height)
                for (const double offset : {0.005, 0.01, 0.015, 0.02, 0.025, 0.03})
                    starts.insert(std::max(0, int(std::lround((peak.centre - offset * height) / step)) * step));
    const double rim = wellsRim(height);
    for (const int start : starts) {
        if (above && start >= *above)
            break;
        const GelLanes lanes = findGelLanes(picture, start, height - 1);
        if (lanes.wellsEnd.empty() || lanes.wellsEnd.size() != lanes.lanes.size())
            continue;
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
        if (clear)
            return line;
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
