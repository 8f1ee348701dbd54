// The slant of a gel on its picture: the angle that turns its lanes upright (or, where fewer than
// three lanes are found, its wells' row level), from the lanes the lane finder sees over the
// whole picture.
#pragma once

#include "analysis/gelpicture.h"

#include <optional>

namespace analysis {

// Degrees clockwise that make the gel straight; none when no lane is found.
std::optional<double> gelSlant(const GelPicture& picture);

}  // namespace analysis
