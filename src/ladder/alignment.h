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
    double width = 0;     // picture rows across the band at half its height; 0 when not known
};

// Why a size is doubtful.
enum class Doubt {
    None,
    Alternative,  // another alignment, giving the band another size, fits nearly as well
    Bent,         // the lane's curve bends at the band more than ladders do
    RanTogether,  // the band may be two neighbouring sizes run together
    NoAnchor,     // the lane shows no reference band and not the whole ladder: its sizes rest on spacing alone
};

struct BandSize {
    std::optional<int> ladderIndex;  // the ladder band it is; none for a band left out
    bool doubtful = false;           // off the lane's curve, or another alignment nearly as good
    Doubt why = Doubt::None;
    std::optional<int> alternative;  // for Doubt::Alternative: the size the nearest other alignment gives it
};

// What the user fixed for a band, per band: nothing for a band the alignment places freely,
// a ladder index for a band that keeps that size, kLeftOut for a band that gets none.
using HeldSizes = std::vector<std::optional<int>>;
inline constexpr int kLeftOut = -1;

// The bands top down, against the ladder's sizes top down (reference: which of them are the
// ladder's bright reference bands; may be empty); one BandSize per band.
//
// A gel's curve of row against ln(size) is smooth but follows no formula to the ends: it bends
// at the top, where large sizes crowd, and at the bottom. So an alignment is judged locally,
// by how steadily the slope (rows per unit of ln(size)) runs from one pair of neighbouring
// bands to the next:
//   for three paired bands in a row, (change of ln slope)^2 / (its noise^2 + its allowance^2),
//     the noise from each band's position uncertainty (0.5 row, or a tenth of its width if
//     wider) over the rows between them, the allowance growing with the sizes spanned;
//   + 1 for each ladder size passed over between two paired ones (3 for a reference size,
//     which is rarely unseen), 0.5 for each one above the first pair or below the last;
//   + 8 for each band left out, scaled by its strength against the median (0.25 to 2 times),
//     1.25 times that between paired bands and 0.75 times at the ends, where the well's rim
//     and the front show;
//   + up to 8 for a reference size on a band that is not the strong one of its neighbourhood
//     (the two bands each side), or another size on a band that is (up to 8 for a band far
//     stronger than its neighbours where the ladder marks none); up to 6 for any size on a
//     band far weaker than its neighbours;
//   + 3 for one band taken as two neighbouring sizes that ran together (never at the ends).
// The best alignment is found exactly, by dynamic programming over pairs of paired bands (two
// paired bands at most 4 bands left out and 5 sizes passed over apart).
// It is then found once more with the slope's trend along the lane, fitted to the first
// result, as what the slope is expected to do: the change of slope is measured against the
// trend's change, with a smaller allowance, and each pair's slope against the trend itself.
//
// A band is doubtful when the best alignment giving it another size scores within 3 of the
// best (within 1.5 in the round without the trend; for a ladder whose sizes stray, within the
// best alignment's own bending cost where that is more), when the trend moved it, when its
// slope change scores above 9, or when it ran together with a neighbour. The reference bands
// count only where the lane shows a band brighter than its neighbours; where the ladder has
// reference bands and the lane shows none (a clipped lane: every band looks alike), the sizes
// of a ladder whose sizes stray are all doubtful unless the lane shows the whole ladder, band
// for band, or the user held a size. The reference bands never outweigh the positions: a band
// the alignment without them sizes otherwise is doubtful. Held bands keep what the user gave
// them and are never doubtful; the others are aligned around them in order, and between two
// held bands with as many free bands as ladder sizes between them, each free band takes the
// next size. Held sizes out of order leave the free bands without a size.
// sizeScatter: how far in ln(size) a band's apparent size may stray from its ladder size.
std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const std::vector<double>& ladderSizes,
                                 const std::vector<bool>& reference = {}, const HeldSizes& held = {},
                                 double sizeScatter = 0);

// The same against a ladder's bands and their reference marks.
std::vector<BandSize> alignBands(const std::vector<LaneBand>& bands, const Ladder& ladder, const HeldSizes& held = {});

// How far a band of the ladder may run from its size, in ln(size): a protein ladder's bands
// stray by several percent, a DNA ladder's hardly.
double sizeScatterOf(const Ladder& ladder);

}  // namespace ladder
