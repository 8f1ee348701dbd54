// Snapping a click on the canvas to the centre of the band under it, in canvas pixels.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/profile.h"

#include <QSize>
#include <QString>
#include <optional>

namespace bandsnap {

inline const QString kNoBandFound = QStringLiteral("バンドが見つからないため、クリックした位置のままにしました");

// How far from a click a band is looked for: 3 screen pixels of the view, and at least 8
// picture pixels, in picture rows.
double searchWindow(const analysis::PixelMapping& mapping, double zoom);

// The canvas y of the centre of the band under the click at canvas (x, y) on a canvas of
// paintedSize showing the picture, viewed at the zoom; the x stays. None when no band stands
// out near the click. lane: the lane's columns in the picture, once lanes are known.
std::optional<double> snappedY(const analysis::GelPicture& picture, QSize paintedSize, double zoom, double x,
                               double y, std::optional<analysis::Strip> lane = std::nullopt);

}  // namespace bandsnap
