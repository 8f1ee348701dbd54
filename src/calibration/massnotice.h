// The one message that tells the user why a marker's Rf or a sample's mass is missing.
#pragma once

#include "calibration/bandmass.h"
#include "calibration/fit.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace calibration {

// The message for one recomputation of the markers (their mass texts given) and the
// sample bands; nullopt when there is nothing to tell. Fewer than two markers are worth
// a word only once sample bands wait for a mass: entering the first marker is normal.
std::optional<QString> massNotice(const MarkerFit& fit, const QStringList& markerMasses,
                                  const SampleMasses& samples);

}  // namespace calibration
