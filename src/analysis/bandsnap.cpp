// Snapping a click on the canvas to the centre of the band under it.
#include "analysis/bandsnap.h"

#include <algorithm>
#include <cmath>

namespace bandsnap {

double searchWindow(const analysis::PixelMapping& mapping)
{
    constexpr double kCanvasPixels = 3.0;
    constexpr double kLeastPicturePixels = 8.0;
    return std::max(kCanvasPixels * mapping.pictureYPerCanvas(), kLeastPicturePixels);
}

std::optional<double> snappedY(const analysis::GelPicture& picture, QSize paintedSize, double x, double y,
                               const analysis::Lane* lane, const analysis::GelLanes* context)
{
    if (picture.isNull() || paintedSize.isEmpty())
        return std::nullopt;
    const analysis::PixelMapping mapping{paintedSize, picture.size()};
    const std::optional<double> centre = analysis::snapToBand(picture, mapping.toPictureX(x), mapping.toPictureY(y),
                                                              searchWindow(mapping), lane, context);
    if (!centre)
        return std::nullopt;
    // Kept to a thousandth of a canvas pixel: the position text stays short.
    return std::round(mapping.toCanvasY(*centre) * 1000) / 1000;
}

}  // namespace bandsnap
