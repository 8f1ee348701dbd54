// What band detection proposes for a lane: the bands found, top down, each with the ladder
// size it gets when a ladder is chosen.
#pragma once

#include "ladder/alignment.h"
#include "ladder/ladder.h"

#include <optional>
#include <vector>

namespace ladder {

struct DetectedBand {
    double canvasY = 0;     // where it is marked
    double pictureY = 0;    // its centre in the full picture
    double prominence = 1;  // how far it stands out, for the alignment's costs
    double width = 0;       // picture rows across it at half its height; 0 when not known
};

struct ProposedBand {
    double canvasY = 0;
    std::optional<int> ladderIndex;  // the ladder band it is; none: no size, not added as a marker
    bool doubtful = false;
    bool held = false;  // the user gave it its size, or left it out
    Doubt why = Doubt::None;
    std::optional<int> alternative;  // the size the nearest other alignment gives it
};

// Why the proposal's sizes are doubtful, in one line for the detection window; empty when
// none is.
QString doubtText(const std::vector<ProposedBand>& proposal, const Ladder& ladder);

// A lane "残りのレーンをすべてサンプルに" would add: its number on the gel and its bands.
struct RemainingLane {
    int number = 0;
    int bands = 0;
};

// Without a ladder every band is proposed without a size. held: per band, what the user gave
// it (see alignBands); the other bands are aligned around it.
std::vector<ProposedBand> propose(const std::vector<DetectedBand>& bands, const std::optional<Ladder>& ladder,
                                  const HeldSizes& held = {});

}  // namespace ladder
