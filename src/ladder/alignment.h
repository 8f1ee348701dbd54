// Which ladder size each band detected in a ladder lane is: an order-keeping alignment that
// may pass over sizes that did not resolve and bands that are no ladder band.
#pragma once

#include "ladder/ladder.h"

#include <optional>
#include <vector>

namespace ladder {

struct LaneBand {
    double y = 0;         // picture row of the band's centre
    double strength = 1;  // its height or prominence, any positive scale
};

struct BandSize {
    std::optional<int> ladderIndex;  // the ladder band it is; none for a band left out
    bool doubtful = false;           // far off the fitted curve, or another alignment nearly as good
};

// The bands top down, against the ladder's fitting sizes top down; one BandSize per band.
//
// Each alignment is scored by how well a cubic of the band row in ln(size) runs through its
// pairs, plus fixed costs for what it leaves out, and the lowest score wins:
//   sum of (row - cubic)^2 / s^2, s = 1 picture row or 0.5 % of the bands' span if more,
//   + 1 for each ladder size passed over between two paired ones,
//   + 0.5 for each size passed over above the first pair or below the last,
//   + 9 for each band left out, scaled by its strength against the median (0.25 to 2 times),
// so a weak stray band is cheap to drop and a strong one costs a 3 s miss. Rows are fitted
// against ln(size) and not the reverse since the rows are what is measured: on a real gel
// the wrong alignments then fit markedly worse, while the reverse fit favours some of them.
// The best alignments are sought band by band, keeping the 400 best partial ones.
//
// A band is doubtful when it lies more than 3 s off the cubic, or when the best alignment that
// gives it another size scores within 4 of the best.
std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const std::vector<double>& ladderSizes);

// The same against a ladder's bands.
std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const Ladder& ladder);

}  // namespace ladder
