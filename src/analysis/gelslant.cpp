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

}  // namespace

std::optional<double> gelSlant(const GelPicture& picture)
{
    const GelLanes found = findGelLanes(picture, 0, picture.height());
    if (found.pitch <= 0)
        return std::nullopt;
    // Three lanes holding bands or more: their median lean, each followed down the gel. Fewer
    // (a blot whose lanes beside a printed plot are not judged to hold bands, two gels side by
    // side), the lean at which the whole picture's lanes stand sharpest: it does not hang on
    // which lanes hold bands, where the wells' row of two lanes is a line through two points.
    if (found.lanes.size() >= 3)
        return laneLean(found);
    return std::atan(found.lean) * kDegrees;
}

}  // namespace analysis
