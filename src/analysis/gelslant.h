// The slant of a gel on its picture: the angle that turns its lanes upright, from the lanes the
// lane finder sees over the whole picture (where fewer than three hold bands, the lean at which
// all its lanes stand sharpest).
#pragma once

#include "analysis/gelpicture.h"

#include <optional>

namespace analysis {

// Degrees clockwise that make the gel straight; none when the lane finder sees no lanes
// repeat across the picture.
std::optional<double> gelSlant(const GelPicture& picture);

}  // namespace analysis
