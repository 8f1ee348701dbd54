// The slant of a gel on its picture.
#include "analysis/gelslant.h"

#include "analysis/lanes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

constexpr double kDegrees = 180.0 / M_PI;

// The median lean of the lanes at the gel's middle row, in degrees clockwise to make them upright.
std::optional<double> laneLean(const GelLanes& found)
{
    std::vector<double> slopes;
    for (const Lane& lane : found.lanes)
        slopes.push_back(lane.slopeAt(0.5 * (found.gel.top() + found.gel.bottom())));
    if (slopes.empty())
        return std::nullopt;
    std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2), slopes.end());
    return std::atan(slopes[slopes.size() / 2]) * kDegrees;
}

// The tilt of the wells' row, by the least-squares line through each lane's wells, in degrees
// clockwise to make it level.
std::optional<double> wellsTilt(const GelLanes& found)
{
    if (found.lanes.size() < 2 || found.wellsEnd.size() != found.lanes.size())
        return std::nullopt;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(found.lanes.size());
    for (std::size_t i = 0; i < found.lanes.size(); ++i) {
        const double x = found.lanes[i].centreAt(found.wellsEnd[i]);
        const double y = found.wellsEnd[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double spread = n * sxx - sx * sx;
    if (spread <= 0)
        return std::nullopt;
    return -std::atan((n * sxy - sx * sy) / spread) * kDegrees;
}

}  // namespace

std::optional<double> gelSlant(const GelPicture& picture)
{
    const GelLanes found = findGelLanes(picture, 0, picture.height());
    // A turned picture leans every lane alike; the wells' row, a few rows of a bowed rim read
    // lane by lane, follows a turn less closely, and counts only where too few lanes are found.
    if (found.lanes.size() >= 3)
        return laneLean(found);
    if (const std::optional<double> tilt = wellsTilt(found))
        return tilt;
    return laneLean(found);
}

}  // namespace analysis
