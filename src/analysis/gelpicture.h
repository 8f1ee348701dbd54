// The gel's picture as the analysis reads it: the full-resolution picture and its mapping to
// canvas pixels, under the names the analysis uses.
#pragma once

#include "toolkit/fullpicture.h"

namespace analysis {

using GelPicture = toolkit::FullPicture;
using PixelMapping = toolkit::PixelMapping;

}  // namespace analysis
