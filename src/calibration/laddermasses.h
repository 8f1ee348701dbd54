// The sample masses of a gel run with a ladder at each side: when the markers lie in exactly
// two lanes, each lane is a ladder of its own and a sample's mass is weighed between them by
// its lane (see twoladders.h); otherwise the masses stay those of all the markers together.
#pragma once

#include "calibration/bandmass.h"
#include "calibration/models.h"
#include "calibration/twoladders.h"
#include "analysis/gellanes.h"

#include <optional>

struct MeasurementState;

namespace calibration {

// The markers a ladder lane needs for the model: 2 for the line and point to point, which
// any two markers carry, and 3 for the monotone cubic and Southern, whose shape needs a
// marker between the ends.
int ladderMarkersNeeded(Model model);

// The two ladders the markers make, left to right.
struct LadderPair {
    Model model = Model::Line;  // the chosen model, each ladder fitted by it alone
    int firstLane = 0;          // lane indexes, 0 for the leftmost found
    int secondLane = 0;
    LadderLane first;           // its markers' Rf and mass, at the lane's middle x
    LadderLane second;
    // The List5 entries of each ladder's markers, in the order of its markers.
    std::vector<int> firstEntries, secondEntries;
};

// The ladders when every marker has an Rf (List10) and a positive mass (List5) and lies
// (List7) in one of exactly two lanes, each with the markers the chosen model needs and
// carrying it; nullopt otherwise, and always without lanes.
std::optional<LadderPair> ladderPair(const MeasurementState& state, const gellanes::Lanes& lanes);

// The pairs of markers whose masses break the order, each checked within its own ladder: the
// markers of each lane when every marker lies in a lane, else all the markers as one ladder.
// Indexes are List5's entries.
std::vector<OrderBreak> markerOrderBreaks(const MeasurementState& state, const gellanes::Lanes& lanes);

// After the chosen model's masses were listed: every sample with an Rf gets the two
// ladders' mass instead, cut to hundredths in List1 and in its label text, as the model's
// masses are. Nothing changes, and nullopt is returned, when the markers make no ladder pair.
std::optional<LadderPair> applyTwoLadders(MeasurementState& state, SampleMasses& samples,
                                          const gellanes::Lanes& lanes);
// The same into `masses` (the List1 texts), the state left as it is.
std::optional<LadderPair> applyTwoLadders(const MeasurementState& state, SampleMasses& samples,
                                          const gellanes::Lanes& lanes, QStringList& masses);

}  // namespace calibration
