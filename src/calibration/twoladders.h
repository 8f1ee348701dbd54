// Sample masses from two ladder lanes, one at each side of an uneven gel: each ladder's mass
// by the model, weighed by where the sample's lane lies between the two.
#pragma once

#include "calibration/models.h"

#include <optional>
#include <vector>

namespace calibration {

// A ladder lane: its markers (positions in the caller's terms, Rf or picture row, in the
// MarkerPoint's rf) and the lane's x across the picture.
struct LadderLane {
    std::vector<MarkerPoint> markers;
    double x = 0;
};

// How much of the second ladder a lane at x takes: 0 at the first ladder's x or beyond it, 1 at
// the second's or beyond, linear between.
double secondLadderWeight(const LadderLane& first, const LadderLane& second, double x);

// Both ladders fitted once by the same model, to size many samples.
class TwoLadders {
public:
    TwoLadders(Model model, const LadderLane& first, const LadderLane& second);

    // The mass at a sample's position in a lane at x: the masses both ladders give at that
    // position, interpolated linearly by x between the two ladders' x, and the nearer ladder's
    // own mass at or beyond either. Extrapolated when a ladder it draws on extrapolates.
    // nullopt where a ladder it draws on cannot carry the model.
    std::optional<ModelMass> mass(double x, double position) const;

private:
    ModelCurve first_, second_;
    double firstX_, secondX_;
};

// The same in one call.
std::optional<ModelMass> twoLadderMass(Model model, const LadderLane& first, const LadderLane& second, double x,
                                       double position);

}  // namespace calibration
