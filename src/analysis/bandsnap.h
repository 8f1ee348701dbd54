// Snapping a click on the canvas to the centre of the band under it, in canvas pixels.
#pragma once

#include "analysis/gelpicture.h"
#include "analysis/lanes.h"
#include "analysis/profile.h"

#include <QSize>
#include <QString>
#include <optional>

namespace bandsnap {

inline const QString kNoBandFound = QStringLiteral("バンドが見つからないため、クリックした位置のままにしました");

// How far from a click a band is looked for, in picture rows: as far as a click on the canvas
// at 100 % can miss (3 canvas pixels), and at least 8 picture rows. The same at every zoom:
// a click zoomed in is more exact, never a licence to jump further.
double searchWindow(const analysis::PixelMapping& mapping);

// The canvas y of the centre of the band under the click at canvas (x, y) on a canvas of
// paintedSize showing the picture; the x stays. None when no band stands out near the click.
// lane: the lane under the click once lanes are known (context: the gel's lanes).
std::optional<double> snappedY(const analysis::GelPicture& picture, QSize paintedSize, double x, double y,
                               const analysis::Lane* lane = nullptr, const analysis::GelLanes* context = nullptr);

}  // namespace bandsnap
