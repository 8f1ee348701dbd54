// Sample masses from two ladder lanes, one at each side of an uneven gel.
#include "calibration/twoladders.h"

#include <algorithm>

namespace calibration {

double secondLadderWeight(const LadderLane& first, const LadderLane& second, double x)
{
    return first.x == second.x ? 0.0 : std::clamp((x - first.x) / (second.x - first.x), 0.0, 1.0);
}

TwoLadders::TwoLadders(Model model, const LadderLane& first, const LadderLane& second)
    : first_(model, first.markers), second_(model, second.markers), firstX_(first.x), secondX_(second.x)
{
}

std::optional<ModelMass> TwoLadders::mass(double x, double position) const
{
    // The weight of the second ladder: 0 at the first ladder's x, 1 at the second's.
    const double weight = firstX_ == secondX_ ? 0.0 : std::clamp((x - firstX_) / (secondX_ - firstX_), 0.0, 1.0);
    const std::optional<ModelMass> fromFirst = weight < 1 ? first_.at(position) : ModelMass{};
    const std::optional<ModelMass> fromSecond = weight > 0 ? second_.at(position) : ModelMass{};
    if (!fromFirst || !fromSecond)
        return std::nullopt;
    return ModelMass{(1 - weight) * fromFirst->mass + weight * fromSecond->mass,
                     (weight < 1 && fromFirst->extrapolated) || (weight > 0 && fromSecond->extrapolated)};
}

std::optional<ModelMass> twoLadderMass(Model model, const LadderLane& first, const LadderLane& second, double x,
                                       double position)
{
    return TwoLadders(model, first, second).mass(x, position);
}

}  // namespace calibration
