// The migration range of a gel found from its picture, as a user draws it: the start line on
// the wells' row, the end line below the ladder's lowest band. For a measurement made without
// a window.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/lanes.h"

#include <optional>
#include <vector>

namespace analysis {

// A line across the picture, y = constant + slope * x, in picture pixels.
struct PictureLine {
    double slope = 0;
    double constant = 0;
    double at(double x) const { return constant + slope * x; }
};

// The wells' row: the line through the bottom of the wells across the lanes (rows below it
// hold the lanes' bands); none when the picture shows no row of wells. With `above`, only a row
// that lies above that row wherever it crosses the lanes (a row of bands, the ladder's top band
// say, is no row of wells).
std::optional<PictureLine> findWellsLine(const GelPicture& picture, std::optional<double> above = std::nullopt);

// The rows the lane finder keeps clear below the wells before a band may lie there.
double wellsRim(int pictureHeight);

// The end line below the lowest of the bands given (picture rows, at the lanes' x), level, with
// room for the band's foot; kept above the picture's last row.
PictureLine endLineBelow(const GelPicture& picture, const std::vector<double>& bandRows);

}  // namespace analysis
