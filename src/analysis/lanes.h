// The lanes of a gel, found from the picture: runs of columns that stand out from the gel
// between them over a band of rows.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/profile.h"

#include <vector>

namespace analysis {

// The mean luminance of each column over rows [y0, y1) (clipped to the picture), smoothed
// across a few columns and turned so that lanes point up whichever way the bands are shaded.
std::vector<double> laneColumnProfile(const GelPicture& picture, int y0, int y1);

// The lanes between rows y0 and y1, left to right: the runs of the column profile above the
// level halfway between its 5th and 95th percentiles (the gel between lanes and the lanes
// themselves, as long as lanes cover between 5 % and 95 % of the width), at least 1 % of the
// picture's width wide. Lanes are flat-topped across the profile, so the edges at the halfway
// level are where the lane's edges are, and a tilted lane is found where it lies at mid-height.
std::vector<Strip> findLanes(const GelPicture& picture, int y0, int y1);

}  // namespace analysis
